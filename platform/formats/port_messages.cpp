/*
 * Turns a message id and a list of text parts into a finished English or Japanese sentence. The
 * templates of both languages sit side by side in one constant table indexed directly by the
 * enum's value, and a compile-time check ties the table's order and size to the enum. The language
 * comes from two process-wide atomics: the player's choice if there is one, otherwise the
 * locale's, read afresh on each call of message(). That function only picks the language;
 * message_in() looks up the template and fills in the parts in one pass.
 */
#include "platform/formats/port_messages.h"

#include <atomic>
#include <cstddef>
#include <iterator>

namespace zor {
namespace {

// One row of the table. The pointers refer to string literals, so a row owns nothing and the whole
// table can be a compile-time constant.
struct Entry {
    // The lookup goes by position and does not consult this field; it is here so that the
    // compile-time check can compare each row with its index.
    Message id;
    // Both templates of a row must number their parts alike, since a caller passes one list
    // without knowing which language will be used.
    const char* english;
    // May use the parts in another order than the English does. In tune_too_dense {1} is the event
    // count and {2} the milliseconds in both languages, but the Japanese sentence puts {2} first.
    const char* japanese;
};

using M = Message;

// {1}, {2}… are the parts in the order the caller gives them; each language puts them where
// its sentence wants them.
constexpr Entry kMessages[] = {
    {M::unknown_option, "unknown option {1} (zorubaton --help lists the options)",
     "{1} というオプションはありません（zorubaton --help でオプションの一覧が出ます）"},
    {M::one_script_at_most, "one script at most, not {1} and {2}",
     "スクリプトは一つまでです（{1} と {2} の二つがあります）"},
    {M::value_missing, "{1} wants {2} after it", "{1} のあとには{2}が要ります"},
    {M::value_wrong, "{1} {2}: wants {3}", "{1} {2}: {3}を指定してください"},
    {M::wants_scale, "a whole number from 1 to 8", "1 から 8 の整数"},
    {M::wants_file_name, "a file name", "ファイル名"},
    {M::wants_whole_number, "a whole number", "整数"},
    {M::wants_folder, "a folder", "フォルダ"},
    {M::wants_date_time, "a date and time", "日時"},
    {M::wants_frame_count, "a whole number from 1 to 1000000", "1 から 1000000 の整数"},
    {M::only_for_the_window, "{1} is for the window, not --headless",
     "{1} はウィンドウのためのもので、--headless とは使えません"},
    {M::only_with_headless, "{1} goes with --headless", "{1} は --headless と使います"},
    {M::script_without_headless, "a script ({1}) runs only with --headless",
     "スクリプト（{1}）は --headless でだけ実行します"},
    {M::args_line_unclosed_quote, "its # args: line has an unclosed quote",
     "# args: の行の引用符が閉じていません"},
    {M::args_line_other_option,
     "its # args: line may hold only --seed N and --now \"...\", not {1}",
     "# args: の行に書けるのは --seed N と --now \"...\" だけです（{1} は書けません）"},
    {M::cannot_read_folder, "cannot read {1}: it is a folder", "{1} を読めません: フォルダです"},
    {M::cannot_read, "cannot read {1}", "{1} を読めません"},

    {M::no_display,
     "no display (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session, "
     "or use --headless",
     "画面がありません（DISPLAY も WAYLAND_DISPLAY も設定されていません）。デスクトップの"
     "セッションから起動するか、--headless を使ってください"},
    {M::cannot_start_display, "cannot start the display: {1}", "画面を使い始められません: {1}"},
    {M::display_fell_back, "no display could be opened (SDL fell back to its {1} driver)",
     "画面を開けませんでした（SDL は表示のない {1} ドライバに切り替えました）"},
    {M::cannot_open_window, "cannot open a window: {1}", "ウィンドウを開けません: {1}"},
    {M::cannot_draw_in_window, "cannot draw in the window: {1}", "ウィンドウに描けません: {1}"},
    {M::window_not_shown, "the window system did not show the window within {1} ms; giving up",
     "ウィンドウシステムが {1} ms のうちにウィンドウを表示しなかったので、終了します"},
    {M::scale_does_not_fit, "--scale {1} does not fit the desktop ({2}x{3} usable); using {4}",
     "--scale {1} はデスクトップ（使える広さ {2}x{3}）に収まらないので、{4} にします"},
    {M::cannot_record_into, "cannot record into {1}: {2}", "{1} に記録できません: {2}"},
    {M::cannot_write_recording, "cannot write the recording {1}: {2}",
     "記録 {1} を書けません: {2}"},
    {M::record_exists, "it exists (--replace-record to write over it)",
     "すでにあります（上書きするには --replace-record）"},
    {M::record_is_link, "it is a link, which is never followed",
     "リンクです（リンクの先には書きません）"},
    {M::not_a_regular_file, "not a regular file", "通常のファイルではありません"},
    {M::record_would_block, "it would block", "書き込むと止まってしまいます"},
    {M::first_frame_presented, "first frame presented {1} ms after start, monotonic {2} ms",
     "最初のフレームを起動の {1} ms 後に表示（単調時計 {2} ms）"},

    {M::cannot_start_fonts, "cannot start SDL_ttf: {1}", "SDL_ttf を使い始められません: {1}"},
    {M::no_japanese_font, "no installed font covers Japanese; install fonts-ipafont-gothic",
     "日本語を表示できるフォントがありません。fonts-ipafont-gothic をインストールしてください"},
    {M::cannot_open_font, "cannot open font {1}: {2}", "フォント {1} を開けません: {2}"},

    {M::no_audio_device, "no audio device ({1}); playing silently",
     "音声デバイスがありません（{1}）。音なしで続けます"},
    {M::cannot_play, "cannot play {1}: {2}", "{1} を再生できません: {2}"},
    {M::no_such_file, "no such file", "ファイルがありません"},
    {M::not_midi, "not a Standard MIDI File", "標準 MIDI ファイルではありません"},
    {M::synth_stops_tune, "the synth stops it at once", "シンセサイザーがすぐに止めます"},
    {M::synth_stops_tune_saying, "the synth stops it at once: {1}",
     "シンセサイザーがすぐに止めます: {1}"},
    {M::synth_says_about_file,
     "{1}: the synth says: {2} (its further messages about this file are not shown)",
     "{1}: シンセサイザーのメッセージ: "
     "{2}（このファイルについてのこの先のメッセージは出しません）"},
    {M::synth_says, "the synth says: {1} (its further messages are not shown)",
     "シンセサイザーのメッセージ: {1}（この先のメッセージは出しません）"},
    {M::synth_words, " (the synth: {1})", "（シンセサイザー: {1}）"},
    {M::tune_holds_no_notes, "the tune holds no notes", "曲に音符がありません"},
    {M::tune_too_dense, "more than {1} events within {2} ms, too dense for the synth",
     "{2} ms のうちに {1} を超えるイベントがあり、シンセサイザーには多すぎます"},
    {M::sound_too_large, "the sound would take {1} MiB decoded (at most {2})",
     "展開すると {1} MiB になります（{2} まで）"},
    {M::rendering_missing, "cannot play {1}: its rendering {2} is missing",
     "{1} を再生できません: 書き出した音 {2} がありません"},
    {M::rendering_unreadable, "cannot play {1}: its rendering {2} {3}",
     "{1} を再生できません: 書き出した音 {2}: {3}"},
    {M::rendering_not_wave_or_ogg, "cannot play {1}: {2} is neither a WAVE nor an Ogg Vorbis file",
     "{1} を再生できません: {2} は WAVE でも Ogg Vorbis でもありません"},
    {M::no_soundfont, "no General MIDI soundfont found; install timgm6mb-soundfont",
     "General MIDI のサウンドフォントがありません。timgm6mb-soundfont をインストールしてください"},
    {M::soundfont_missing, "soundfont {1}: no such file; skipped",
     "サウンドフォント {1}: ファイルがないので使いません"},
    {M::soundfont_unreadable, "soundfont {1} {2}; skipped",
     "サウンドフォント {1}: {2}。使いません"},
    {M::soundfont_not_sf2, "soundfont {1} is not a SoundFont 2 file; skipped",
     "サウンドフォント {1} は SoundFont 2 のファイルではないので使いません"},

    {M::file_not_regular, "is not a regular file", "通常のファイルではありません"},
    {M::file_cannot_be_opened, "cannot be opened: {1}", "開けません: {1}"},
    {M::file_cannot_be_read, "cannot be read: {1}", "読めません: {1}"},
    {M::file_cannot_be_examined, "cannot be examined: {1}", "調べられません: {1}"},
    {M::file_larger_than, "is larger than {1}", "{1} より大きいファイルです"},
    {M::no_settings_folder,
     "no settings folder: HOME is unset or not an absolute path, and so is XDG_CONFIG_HOME; "
     "settings will not be saved",
     "設定フォルダがありません: HOME も XDG_CONFIG_HOME も設定されていないか、絶対パスでは"
     "ありません。設定は保存しません"},
    {M::settings_unreadable,
     "settings file {1} {2}; starting with defaults, and it will not be "
     "saved over",
     "設定ファイル {1}: {2}。初期値で始め、このファイルには保存しません"},
    {M::settings_too_large, "holds more than {1} of settings, too much to save back",
     "{1} を超える設定があり、保存し直せません"},
    {M::settings_damaged_moved, "settings file {1} is damaged ({2}); moved it to {3}",
     "設定ファイル {1} が壊れています（{2}）。{3} へよけました"},
    {M::settings_damaged_not_moved,
     "settings file {1} is damaged ({2}) and could not be moved to {1}.corrupt-N: {3}",
     "設定ファイル {1} が壊れていて（{2}）、{1}.corrupt-N へよけられませんでした: {3}"},
    {M::settings_previous_save_read, "; read the previous save {1} in its place",
     "。代わりに前回の保存 {1} を読みました"},
    {M::settings_lock_file_unread, "{1} could not be read", "{1} を読めませんでした"},
    {M::settings_lock_file_unread_at_start, "{1} could not be read at start",
     "{1} を起動のときに読めませんでした"},
    {M::settings_exceed_limit, "the settings exceed 1 MiB", "設定が 1 MiB を超えています"},
    {M::settings_saved_without_backup,
     "saved settings to {1}, but could not keep the previous ones ({2})",
     "設定を {1} に保存しましたが、前回のものを残せませんでした（{2}）"},
    {M::settings_not_saved_busy,
     "did not save settings to {1} ({2}); will try again at the next "
     "save",
     "設定を {1} に保存しませんでした（{2}）。次の保存でもう一度試みます"},
    {M::settings_not_saved_retry, "could not save settings to {1} ({2}); will try again",
     "設定を {1} に保存できませんでした（{2}）。もう一度試みます"},
    {M::settings_not_saved_unchanged,
     "could not save settings to {1} ({2}); the file on disk is unchanged",
     "設定を {1} に保存できませんでした（{2}）。ディスクのファイルは元のままです"},
    {M::save_renaming, "renaming {1} to {2}: {3}", "{1} を {2} に名前を変えられません: {3}"},
    {M::save_keeping_backup_as, "keeping the previous file as {1}: {2}",
     "前回のファイルを {1} として残せません: {2}"},
    {M::save_syncing_folder, "syncing its folder: {1}", "フォルダをディスクに書き出せません: {1}"},
    {M::save_creating, "creating {1}: {2}", "{1} を作れません: {2}"},
    {M::save_writing, "writing {1}: {2}", "{1} に書けません: {2}"},
    {M::save_syncing, "syncing {1}: {2}", "{1} をディスクに書き出せません: {2}"},
    {M::save_closing, "closing {1}: {2}", "{1} を閉じられません: {2}"},
    {M::save_backup_unlinkable, "keeping the previous file: cannot link it ({1}) nor read it ({2})",
     "前回のファイルを残せません: リンクも（{1}）読むことも（{2}）できません"},
    {M::save_backup_failed, "keeping the previous file: {1}", "前回のファイルを残せません: {1}"},
    {M::folder_not_a_folder, "{1} exists and is not a folder",
     "{1} がありますが、フォルダではありません"},
    {M::folder_cannot_create, "cannot create folder {1}: {2}", "フォルダ {1} を作れません: {2}"},
    {M::too_many_damaged_copies, "too many damaged copies already",
     "壊れたファイルの控えがもう多すぎます"},
    {M::file_never_replaced, "something is there already, and it is never replaced",
     "すでに何かがあり、それを置き換えることはしません"},
    {M::lock_file_cannot_open, "cannot open the lock file {1}: {2}",
     "ロックファイル {1} を開けません: {2}"},
    {M::lock_cannot_lock, "cannot lock {1}: {2}", "{1} をロックできません: {2}"},
    {M::lock_held_by_another, "another copy holds {1} for over {2}",
     "ほかのゾルバトンが {1} を {2} より長く使っています"},

    {M::ini_nul_byte, "line {1} holds a NUL byte", "{1} 行目に NUL バイトがあります"},
    {M::ini_not_utf8, "line {1} is not valid UTF-8", "{1} 行目が正しい UTF-8 ではありません"},
    {M::ini_unclosed_section, "line {1}: '[' without a closing ']'",
     "{1} 行目: '[' を閉じる ']' がありません"},
    {M::ini_text_after_section, "line {1}: text after the section's ']'",
     "{1} 行目: セクションの ']' のあとに文字があります"},
    {M::ini_bad_escape, "line {1}: bad backslash escape",
     "{1} 行目: バックスラッシュのエスケープが正しくありません"},
    {M::ini_not_a_line, "line {1}: not a [section], key=value or comment line",
     "{1} 行目: [セクション]、キー=値、コメントのどの行でもありません"},
    {M::ini_key_before_section, "line {1}: key before any [section]",
     "{1} 行目: [セクション] より前にキーがあります"},
    {M::wave_not_wave, "not a WAVE file", "WAVE ファイルではありません"},
    {M::wave_no_format, "no format chunk before the sound data",
     "音のデータの前に fmt チャンクがありません"},
    {M::wave_too_long, "the sound would play longer than a day", "音が一日より長く鳴ります"},
    {M::wave_no_data, "no sound data (a chunk runs past the end of the file)",
     "音のデータがありません（チャンクがファイルの終わりを越えています）"},
    {M::midi_odd_time, "MIDI time in SMPTE frames or zero ticks per beat",
     "MIDI の時間が SMPTE のフレームか、一拍 0 ティックです"},
    {M::midi_too_long, "the tune would play longer than a day", "曲が一日より長く鳴ります"},
    {M::midi_track_cut, "track {1} runs past the end of the file (cut short?)",
     "トラック {1} がファイルの終わりを越えています（途中で切れている？）"},
    {M::midi_track_broken, "track {1} holds a broken event",
     "トラック {1} に壊れたイベントがあります"},
    {M::midi_tracks_missing, "the header names {1} tracks, the file holds {2} (cut short?)",
     "ヘッダーのトラック数は {1}、ファイルにあるのは {2} です（途中で切れている？）"},
    {M::media_neither, "neither a WAVE file nor a Standard MIDI File",
     "WAVE ファイルでも標準 MIDI ファイルでもありません"},
    {M::picture_cannot_encode, "cannot encode the picture: {1}", "画像を符号化できません: {1}"},
    {M::picture_cannot_write, "cannot write {1}: {2}", "{1} を書けません: {2}"},
    {M::picture_cannot_make, "cannot make the picture: {1}", "画像を作れません: {1}"},
    {M::picture_no_renderer, "cannot start the software renderer: {1}",
     "ソフトウェアの描画を使い始められません: {1}"},
    {M::store_folder_unusable, "cannot use {1} as the store folder: {2}",
     "{1} を設定フォルダとして使えません: {2}"},
    {M::store_folder_not_a_folder, "cannot use {1} as the store folder: it is not a folder",
     "{1} を設定フォルダとして使えません: フォルダではありません"},
    {M::temporary_base_not_a_folder, "{1} is not a folder; give a store folder with --store DIR",
     "{1} はフォルダではありません。--store DIR で設定フォルダを指定してください"},
    {M::temporary_base_missing, "{1} does not exist; give a store folder with --store DIR",
     "{1} がありません。--store DIR で設定フォルダを指定してください"},
    {M::store_folder_cannot_make,
     "cannot make a store folder in {1}: {2}; give one with --store DIR",
     "{1} に設定フォルダを作れません: {2}。--store DIR で指定してください"},
    {M::script_line_problem, "script line {1} {2}", "スクリプトの {1} 行目: {2}"},
    {M::script_line_error, "script line {1}: {2}", "スクリプトの {1} 行目: {2}"},
    {M::script_line_too_long, "longer than {1} bytes", "{1} バイトより長い行です"},
    {M::script_line_control_byte, "holds a control byte ({1})", "制御文字（{1}）があります"},
    {M::recording_cut_short,
     "the recording ends here, at {1} ms, without its end line: the run that made it was cut "
     "short",
     "記録は {1} ms のここで、終わりの行なしに終わります: 記録した実行が途中で切れました"},
    {M::output_lost, "cannot write the output", "出力を書けません"},
    {M::output_lost_at_line, "cannot write the output of script line {1}",
     "スクリプトの {1} 行目の出力を書けません"},
    {M::box_without_answer, "a message box has no answer queued: {1}",
     "メッセージボックスへの答えが用意されていません: {1}"},
    {M::script_needs_frame_timer, "'{1}' needs a screen with a frame timer",
     "'{1}' にはフレームのタイマーがある画面が要ります"},
    {M::script_one_argument, "'{1}' takes one argument", "'{1}' には引数を一つ付けます"},
    {M::script_no_argument, "{1} takes no argument", "{1} には引数を付けません"},
    {M::script_bad_wait, "bad wait time: {1}", "待ち時間が正しくありません: {1}"},
    {M::script_bad_ticks, "bad tick count: {1}", "ティックの数が正しくありません: {1}"},
    {M::script_unknown_key, "unknown key: {1}", "知らないキーです: {1}"},
    {M::script_no_control, "no control {1} on the active screen",
     "いまの画面に {1} というコントロールはありません"},
    {M::script_answer_words, "answer takes OK or Cancel", "answer には OK か Cancel を付けます"},
    {M::script_shot_needs_name, "shot needs a file name", "shot にはファイル名が要ります"},
    {M::script_shot_without_folder,
     "shot {1}: pictures are written only into the folder --shots names",
     "shot {1}: 画像は --shots で指定したフォルダにだけ書きます"},
    {M::script_shot_within_folder, "shot {1}: a file name within the --shots folder",
     "shot {1}: --shots のフォルダの中のファイル名にしてください"},
    {M::script_shot_no_screen, "no screen to take a picture of", "写す画面がありません"},
    {M::script_shot_no_renderer, "no renderer in this build", "この版には描画の機能がありません"},
    {M::script_unknown_command, "unknown command: {1}", "知らないコマンドです: {1}"},
    {M::now_wrong, "--now wants \"YYYY/MM/DD HH:MM:SS\", not \"{1}\"",
     "--now には \"YYYY/MM/DD HH:MM:SS\" の形の日時を指定してください（\"{1}\" ではなく）"},
};

// Compares each row's id, as a number, with its index, and then the table's size with the enum's.
// A row that is left out, doubled or swapped shows at the first index it disturbs: with the row of
// value_missing (2) removed, index 2 would hold value_wrong, whose value is 3, and the result
// would be false.
constexpr bool every_message_in_its_place() {
    for (std::size_t i = 0; i < std::size(kMessages); ++i)
        if (static_cast<std::size_t>(kMessages[i].id) != i) return false;
    // The loop alone would accept a table that merely stops early, as when a message gets an
    // enumerator near the enum's end but no row; comparing the counts catches that. kMessageCount
    // is derived from now_wrong, so now_wrong has to stay the last enumerator for this to hold.
    return static_cast<std::size_t>(kMessageCount) == std::size(kMessages);
}
// message_in() indexes the table on the strength of this assertion. A new message needs its
// enumerator and its row at the same position, or the build stops here.
static_assert(every_message_in_its_place(), "one entry per message, in the enum's order");

// Stands for "no choice made". It must differ from the number of each Language value, because
// message_language() tells a choice from no choice by this comparison alone.
constexpr int kNone = -1;
// A Language kept as an int. It starts as English, so a message wanted before the locale has been
// told still has a language. Being atomic, it can be set on one thread while another builds a
// message.
std::atomic<int> g_locale{static_cast<int>(Language::English)};
// Kept apart from g_locale rather than written over it, so that dropping the choice brings the
// locale's language back without its having to be told again. It is an int so that it can hold
// kNone as well as a language.
std::atomic<int> g_chosen{kNone};

}  // namespace

// Sets only the fallback. While a choice is stored in g_chosen this changes nothing in what
// message_language() returns; the new value shows once the choice is cleared.
void set_locale_message_language(Language language) {
    g_locale.store(static_cast<int>(language));
}

// An empty optional is stored as kNone and so clears an earlier choice. With a Japanese locale,
// choosing English gives English messages, and a later call with nullopt gives Japanese ones
// again.
void set_chosen_message_language(std::optional<Language> language) {
    g_chosen.store(language ? static_cast<int>(*language) : kNone);
}

Language message_language() {
    // Loaded once into a local, so that the value compared with kNone is the very one that is
    // cast. A second load for the cast could fetch kNone, if another thread cleared the choice in
    // between, and turn that into a Language.
    const int chosen = g_chosen.load();
    return static_cast<Language>(chosen != kNone ? chosen : g_locale.load());
}

// The language is the one in force at the moment of the call. A string already built keeps its
// language after a change, so text that must follow the setting has to be built again.
std::string message(Message id, std::initializer_list<std::string_view> parts) {
    return message_in(message_language(), id, parts);
}

// Copies the template into a new string and swaps each placeholder for its part. With the parts
// "a.mid" and "no such file", the English template of cannot_play, "cannot play {1}: {2}", becomes
// "cannot play a.mid: no such file". Parts are appended as they are and not scanned again, so a
// file name that itself contains {1} comes out unchanged. The views in the list need to live only
// until the call returns, since their bytes are copied.
std::string message_in(Language language, Message id,
                       std::initializer_list<std::string_view> parts) {
    // The enum value is the index, so there is no search. The caller must pass one of the named
    // enumerators, not a number cast to Message or kMessageCount.
    const Entry& e = kMessages[static_cast<std::size_t>(id)];
    // Whatever is not English gets the Japanese text, so a third language would need its own
    // column in Entry and its own case here.
    const std::string_view text = language == Language::English ? e.english : e.japanese;
    std::string out;
    // The extra 32 bytes are room for short parts, to spare the string from growing. Longer parts
    // cost another allocation but do not change the result.
    out.reserve(text.size() + 32);
    // Going by bytes suits the Japanese text too: in UTF-8 each byte of a multi-byte character is
    // 0x80 or above, so none can be mistaken for a brace or a digit.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Only "{digit}" is a place for a part; any other brace is the text's own.
        if (c == '{' && i + 2 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' &&
            text[i + 2] == '}') {
            // Placeholders count from 1 and the list from 0, so {1} gives 0 and {9} gives 8. A
            // single digit is the whole form, which limits a template to nine different parts;
            // {10} would be copied as plain text.
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            // A placeholder without a matching part disappears instead of reading past the list:
            // with no parts, "cannot read {1}" becomes "cannot read " with its trailing space.
            // Parts that no placeholder names are ignored, and a number used twice, like {1} in
            // settings_damaged_not_moved, is filled in both times.
            if (n < parts.size()) out += parts.begin()[n];
            // Moves to the closing brace, and the loop's own step then passes it. In "cannot play
            // {1}: {2}" the first placeholder starts at index 12, i becomes 14, and the next byte
            // read is the colon at 15.
            i += 2;
            // c still holds the opening brace here, so falling through would leave a stray one
            // after the inserted part.
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace zor
