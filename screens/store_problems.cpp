/*
 * Turns the settings store's problems into text and shows them in one message box.
 * tell_store_problems() takes the problems from the store, store_problems_text() joins them, and
 * in_japanese() or in_english() words each one.
 */
#include "screens/store_problems.h"

#include <string>

#include "platform/formats/printable_text.h"
#include "platform/forms/host.h"

namespace zor {
namespace {

// The store is the game's, whichever screen happens to be showing when its problem is told.
constexpr const char* kStoreProblemTitle = "ゾルバトン";

// Has a case for each kind it can word, and in_english() mirrors it: a new kind needs a text in
// both. Paths pass through printable() before they go into the message.
std::string in_japanese(const StoreProblem& p) {
    const std::string path = printable(p.path);
    switch (p.kind) {
        case StoreProblem::Kind::no_folder:
            return "設定を保存するフォルダが決まりません（HOME が設定されていないか、"
                   "絶対パスではありません）。\nオプションとハイスコアは保存されません。";
        case StoreProblem::Kind::unreadable:
            return "設定ファイルを読めません。\n" + path +
                   "\n初期値で始めます。このファイルには保存しません。";
        case StoreProblem::Kind::damaged: {
            // Says what the run starts from: an empty used means the defaults, otherwise it is the
            // path of the earlier save.
            const std::string start = p.used.empty()
                                          ? "\n初期値で始めます。"
                                          : "\n前回の保存を使って始めます。\n" + printable(p.used);
            // An empty moved_to means the damaged file is still where it was.
            if (p.moved_to.empty())
                return "設定ファイルが壊れていて、よけることもできませんでした。\n" + path + start;
            return "設定ファイルが壊れていたので、別の名前でよけました。\n" + path + "\n→ " +
                   printable(p.moved_to) + start;
        }
        case StoreProblem::Kind::save_failed:
            return "オプションとハイスコアを保存できませんでした。\n" + path;
        case StoreProblem::Kind::lock_busy:
            return "ほかのゾルバトンが保存を終えないか、ロックファイルを使えないので、"
                   "今回は保存しませんでした。\n" +
                   path + "\n次の保存でもう一度試みます。";
    }
    // A kind without a case above yields an empty text.
    return {};
}

std::string in_english(const StoreProblem& p) {
    const std::string path = printable(p.path);
    switch (p.kind) {
        case StoreProblem::Kind::no_folder:
            return "No folder for the settings (HOME is not set or not an absolute path).\n"
                   "The options and the high scores will not be saved.";
        case StoreProblem::Kind::unreadable:
            return "The settings file cannot be read.\n" + path +
                   "\nStarting from the defaults; this file will not be saved over.";
        case StoreProblem::Kind::damaged: {
            // The ending shared by both messages below, whether or not the file was moved.
            const std::string start =
                p.used.empty() ? "\nStarting from the defaults."
                               : "\nStarting from the previous save.\n" + printable(p.used);
            if (p.moved_to.empty())
                return "The settings file is damaged and could not be moved aside.\n" + path +
                       start;
            return "The settings file was damaged and has been moved aside.\n" + path + "\n→ " +
                   printable(p.moved_to) + start;
        }
        case StoreProblem::Kind::save_failed:
            return "The options and the high scores could not be saved.\n" + path;
        case StoreProblem::Kind::lock_busy:
            return "Not saved this time: another copy of the game has not finished saving, or "
                   "the lock file cannot be used.\n" +
                   path + "\nThe next save tries again.";
    }
    return {};
}

}  // namespace

std::string store_problems_text(const std::vector<StoreProblem>& problems, Language language) {
    std::string text;
    for (const StoreProblem& p : problems) {
        // Puts a blank line between two problems and none before the first, so a single problem
        // stands as it is.
        if (!text.empty()) text += "\n\n";
        text += language == Language::English ? in_english(p) : in_japanese(p);
    }
    return text;
}

void tell_store_problems(Host& host, SettingsStore& store) {
    // Taking the problems comes first and happens even if no box follows; an empty list gives an
    // empty text, which opens none.
    const std::string text = store_problems_text(store.take_problems(), host.language());
    if (!text.empty())
        host.MsgBox(text, MessageBoxButtons::OK, MessageBoxIcon::None, {}, kStoreProblemTitle);
}

}  // namespace zor
