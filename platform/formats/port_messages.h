// The port's own messages to a player or a maintainer (its standard error, the Windows log and
// box), each in both of the port's languages. The system's and SDL's own detail follows a
// message as the library gave it; the game's own texts are not here.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/formats/language.h"

namespace zor {

enum class Message {
    // the command line
    unknown_option,
    one_script_at_most,
    value_missing,
    value_wrong,
    wants_scale,
    wants_file_name,
    wants_whole_number,
    wants_folder,
    wants_date_time,
    wants_frame_count,
    only_for_the_window,
    only_with_headless,
    script_without_headless,
    args_line_unclosed_quote,
    args_line_other_option,
    cannot_read_folder,
    cannot_read,
    // the window and the display
    no_display,
    cannot_start_display,
    display_fell_back,
    cannot_open_window,
    cannot_draw_in_window,
    window_not_shown,
    scale_does_not_fit,
    cannot_record_into,
    cannot_write_recording,
    record_exists,
    record_is_link,
    not_a_regular_file,
    record_would_block,
    first_frame_presented,
    // fonts
    cannot_start_fonts,
    no_japanese_font,
    cannot_open_font,
    // sound
    no_audio_device,
    cannot_play,
    no_such_file,
    not_midi,
    synth_stops_tune,
    synth_stops_tune_saying,
    synth_says_about_file,
    synth_says,
    synth_words,
    tune_holds_no_notes,
    tune_too_dense,
    sound_too_large,
    rendering_missing,
    rendering_unreadable,
    rendering_not_wave_or_ogg,
    no_soundfont,
    soundfont_missing,
    soundfont_unreadable,
    soundfont_not_sf2,
    // files and the settings
    file_not_regular,
    file_cannot_be_opened,
    file_cannot_be_read,
    file_cannot_be_examined,
    file_larger_than,
    no_settings_folder,
    settings_unreadable,
    settings_too_large,
    settings_damaged_moved,
    settings_damaged_not_moved,
    settings_previous_save_read,
    settings_lock_file_unread,
    settings_lock_file_unread_at_start,
    settings_exceed_limit,
    settings_saved_without_backup,
    settings_not_saved_busy,
    settings_not_saved_retry,
    settings_not_saved_unchanged,
    save_renaming,
    save_keeping_backup_as,
    save_syncing_folder,
    save_creating,
    save_writing,
    save_syncing,
    save_closing,
    save_backup_unlinkable,
    save_backup_failed,
    folder_not_a_folder,
    folder_cannot_create,
    too_many_damaged_copies,
    file_never_replaced,
    lock_file_cannot_open,
    lock_cannot_lock,
    lock_held_by_another,
    // the files' own forms
    ini_nul_byte,
    ini_not_utf8,
    ini_unclosed_section,
    ini_text_after_section,
    ini_bad_escape,
    ini_not_a_line,
    ini_key_before_section,
    wave_not_wave,
    wave_no_format,
    wave_too_long,
    wave_no_data,
    midi_odd_time,
    midi_too_long,
    midi_track_cut,
    midi_track_broken,
    midi_tracks_missing,
    media_neither,
    // pictures
    picture_cannot_encode,
    picture_cannot_write,
    picture_cannot_make,
    picture_no_renderer,
    // the headless driver
    store_folder_unusable,
    store_folder_not_a_folder,
    temporary_base_not_a_folder,
    temporary_base_missing,
    store_folder_cannot_make,
    script_line_problem,
    script_line_error,
    script_line_too_long,
    script_line_control_byte,
    recording_cut_short,
    output_lost,
    output_lost_at_line,
    box_without_answer,
    script_needs_frame_timer,
    script_one_argument,
    script_no_argument,
    script_bad_wait,
    script_bad_ticks,
    script_unknown_key,
    script_no_control,
    script_answer_words,
    script_shot_needs_name,
    script_shot_without_folder,
    script_shot_within_folder,
    script_shot_no_screen,
    script_shot_no_renderer,
    script_unknown_command,
    now_wrong,  // the last: kMessageCount counts from it
};
constexpr int kMessageCount = static_cast<int>(Message::now_wrong) + 1;

// The language of the messages: the locale's, told once at start, unless the player chose one
// on the settings screen (none: the locale's again).
void set_locale_message_language(Language language);
void set_chosen_message_language(std::optional<Language> language);
Language message_language();

// The message in the messages' language (or in `language`), {1}, {2}… replaced by `parts`.
std::string message(Message id, std::initializer_list<std::string_view> parts = {});
std::string message_in(Language language, Message id,
                       std::initializer_list<std::string_view> parts = {});

}  // namespace zor
