#include "screens/store_problems.h"

#include <string>

#include "platform/formats/printable_text.h"
#include "platform/forms/host.h"

namespace zor {
namespace {

std::string in_japanese(const StoreProblem& p) {
    const std::string path = printable(p.path);
    switch (p.kind) {
        case StoreProblem::Kind::no_folder:
            return "設定を保存するフォルダが決まりません（HOME が設定されていないか、"
                   "絶対パスではありません）。\nオプションとハイスコアは保存されません。";
        case StoreProblem::Kind::unreadable:
            return "設定ファイルを読めません。\n" + path +
                   "\n初期値で始めます。このファイルには保存しません。";
        case StoreProblem::Kind::damaged:
            if (p.moved_to.empty())
                return "設定ファイルが壊れていて、よけることもできませんでした。\n" + path +
                       "\n初期値で始めます。";
            return "設定ファイルが壊れていたので、別の名前でよけました。\n" + path + "\n→ " +
                   printable(p.moved_to) + "\n初期値で始めます。";
        case StoreProblem::Kind::save_failed:
            return "オプションとハイスコアを保存できませんでした。\n" + path;
    }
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
        case StoreProblem::Kind::damaged:
            if (p.moved_to.empty())
                return "The settings file is damaged and could not be moved aside.\n" + path +
                       "\nStarting from the defaults.";
            return "The settings file was damaged and has been moved aside.\n" + path + "\n→ " +
                   printable(p.moved_to) + "\nStarting from the defaults.";
        case StoreProblem::Kind::save_failed:
            return "The options and the high scores could not be saved.\n" + path;
    }
    return {};
}

}  // namespace

std::string store_problems_text(const std::vector<StoreProblem>& problems, Language language) {
    std::string text;
    for (const StoreProblem& p : problems) {
        if (!text.empty()) text += "\n\n";
        text += language == Language::English ? in_english(p) : in_japanese(p);
    }
    return text;
}

void tell_store_problems(Host& host, SettingsStore& store) {
    const std::string text = store_problems_text(store.take_problems(), host.language());
    if (!text.empty()) host.MsgBox(text, MessageBoxButtons::OK, MessageBoxIcon::None);
}

}  // namespace zor
