/*
 * Replaces a file by writing the new bytes beside it and renaming them into place, keeping the old
 * bytes as a backup. Saver::run sets the order: new file, pending backup, rename, backup rename,
 * folder sync. Until the first rename succeeds, the target and its earlier backup are untouched,
 * and a failure removes the files made so far. Raw calls that tests may replace go through small
 * wrappers that fall back to the real ones. Errors travel through errno, so it must be read before
 * another call can change it.
 */
#include "platform/os/atomic_save.h"

#include <cerrno>
#include <optional>
#include <string>

#include "platform/formats/port_messages.h"
#include "platform/os/file_calls.h"
#include "platform/os/file_read.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

namespace zor {
namespace {

// The old file is copied only where it cannot be linked; it was read in under this bound.
constexpr std::size_t kMaxCopy = 1u << 20;

// Serves a single save and holds references to the caller's folder, path and calls, so it must not
// outlive them.
class Saver {
public:
    Saver(const std::string& folder, const std::string& path, const SaveCalls& calls)
        : folder_(folder),
          path_(path),
          temporary_(path + ".tmp-" + std::to_string(current_process_id())),
          pending_backup_(temporary_ + ".bak"),
          calls_(calls) {}

    SaveOutcome run(const std::string& bytes) {
        SaveOutcome outcome;
        if (!write_new_file(temporary_, bytes, outcome.failure)) return outcome;
        // Must come before the rename, after which path_ no longer leads to the old bytes. A
        // failure here does not stop the save.
        const bool have_backup = link_or_copy_old_file(outcome.backup_failure);
        if (rename_path(temporary_, path_) != 0) {
            outcome.failure =
                message(Message::save_renaming, {temporary_, path_, error_text(errno)});
            remove_file(temporary_.c_str());
            if (have_backup) remove_file(pending_backup_.c_str());
            // The old file is still in place, so a backup that could not be made has cost nothing
            // and is not reported.
            outcome.backup_failure.clear();
            return outcome;
        }
        outcome.saved = true;
        const std::string backup = path_ + ".bak";
        // Only now may the earlier .bak be replaced; doing it sooner would lose it even when the
        // save itself failed.
        if (have_backup && rename_path(pending_backup_, backup) != 0) {
            outcome.backup_failure =
                message(Message::save_keeping_backup_as, {backup, error_text(errno)});
            remove_file(pending_backup_.c_str());
        }
        // saved stays true here: the new bytes are under the name, but the rename may not survive
        // a crash.
        if (sync_folder(folder_) != 0)
            outcome.failure = message(Message::save_syncing_folder, {error_text(errno)});
        return outcome;
    }

private:
    // A new file of `bytes`, synced and closed; nothing is left of it on failure.
    bool write_new_file(const std::string& name, const std::string& bytes, std::string& why) {
        int fd = create_exclusive(name);
        // One retry only, and only past a regular file; anything else under that name stays and
        // the save fails.
        if (fd < 0 && errno == EEXIST && is_regular_file(name)) {
            // Left by a killed run that had the same process id.
            remove_file(name.c_str());
            fd = create_exclusive(name);
        }
        if (fd < 0) {
            why = message(Message::save_creating, {name, error_text(errno)});
            return false;
        }
        std::optional<Message> step;
        if (!write_all(fd, bytes))
            step = Message::save_writing;
        else if (sync_new_file(fd) != 0)
            step = Message::save_syncing;
        // Taken before close_file can overwrite errno, so the first step that failed is the one
        // reported; a closing error counts only when writing and syncing went well.
        int error = errno;
        if (close_file(fd) != 0 && !step) {
            step = Message::save_closing;
            error = errno;
        }
        if (!step) return true;
        why = message(*step, {name, error_text(error)});
        remove_file(name.c_str());
        return false;
    }

    // The file now under `path_`, kept under the pending backup's name; false when there is
    // none or it cannot be kept (then `why` says so, unless there was none).
    bool link_or_copy_old_file(std::string& why) {
        // A leftover under this name would make the link fail with EEXIST.
        if (is_regular_file(pending_backup_)) remove_file(pending_backup_.c_str());
        const int linked = calls_.link ? calls_.link(path_.c_str(), pending_backup_.c_str())
                                       : link_file(path_.c_str(), pending_backup_.c_str());
        if (linked == 0) return true;
        if (errno == ENOENT) return false;  // the first save
        const std::string link_error = error_text(errno);
        std::string bytes, read_why;
        if (read_regular_file(path_, kMaxCopy, bytes, read_why) != FileRead::ok) {
            // The link may fail for another reason although there is no old file; that too is a
            // first save and no failure.
            if (!path_exists(path_)) return false;
            why = message(Message::save_backup_unlinkable, {link_error, read_why});
            return false;
        }
        std::string copy_why;
        // The copy goes through the same steps as the new file, so it is synced and closed before
        // it can become the .bak.
        if (write_new_file(pending_backup_, bytes, copy_why)) return true;
        why = message(Message::save_backup_failed, {copy_why});
        return false;
    }

    // A write may take only part of the data: if 4 of 10 bytes go out, the next call starts at
    // offset 4 with 6 left. An interrupted call is simply repeated.
    bool write_all(int fd, const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const std::size_t size = bytes.size() - done;
            const std::ptrdiff_t n = calls_.write ? calls_.write(fd, bytes.data() + done, size)
                                                  : write_some(fd, bytes.data() + done, size);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) {  // no progress: a full disk, rather than a spin
                errno = ENOSPC;
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    int sync_new_file(int fd) { return calls_.fsync ? calls_.fsync(fd) : sync_file(fd); }

    int rename_path(const std::string& from, const std::string& to) {
        return calls_.rename ? calls_.rename(from.c_str(), to.c_str())
                             : replace_file(from.c_str(), to.c_str());
    }

    const std::string& folder_;
    const std::string& path_;
    // Both names lie beside the target, so the renames stay within one folder: "a/scores" with
    // process id 42 gives "a/scores.tmp-42" and "a/scores.tmp-42.bak". pending_backup_ is built
    // from temporary_, so it must be declared after it.
    const std::string temporary_;
    const std::string pending_backup_;
    const SaveCalls& calls_;
};

}  // namespace

SaveOutcome save_atomically(const std::string& folder, const std::string& path,
                            const std::string& bytes, const SaveCalls& calls) {
    return Saver(folder, path, calls).run(bytes);
}

}  // namespace zor
