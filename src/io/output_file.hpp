// An output file that gets its final name only once everything was written
// and checked. Where the folder's file system has unnamed files (O_TMPFILE),
// the file has no name until then and is linked into the folder at the end:
// straight under the final name when no output existed, else under a
// temporary name renamed over the output at once. Elsewhere it is written
// under a temporary name beside the final one and renamed. The output's
// folder is opened once and everything else is done relative to it, so a
// folder renamed or moved meanwhile still gets the file, and the temporary's
// name adds nothing to the length of the path. Every write and the close are
// checked; the first failure sticks, and an uncommitted file is removed when
// the object goes. While a temporary name exists, it is known to
// remove_open_temporaries (open_temporaries.hpp), so that a program's signal
// handler can remove it too.
//
// On Windows (output_file_windows.cpp) the temporary is always named, in the
// output's folder, and marked for deletion while it is written, so that the
// system removes it whatever ends the run; it is flushed, unmarked and
// renamed over the output by its handle at the end. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "io/open_temporaries.hpp"
#include "io/source_file.hpp"

namespace vor2vop {

// What creating an output does about a file that has the final name already.
enum class existing_output {
    replace,  // the finished file takes its place
    refuse,   // nothing is written; also when one appears while writing
};

class output_file {
public:
    output_file() = default;
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    ~output_file();

    // Creates the file that will become final_path, unnamed or under a
    // temporary name. False, with error() set, when final_path is a
    // directory, exists but may not be written (or exists at all, when
    // refusing: see refused_existing()), is longer than its folder's file
    // system allows, or the file can't be created. A new file gets the
    // permissions the umask leaves of 0666; a replaced one keeps its own.
    [[nodiscard]] bool create(const std::string& final_path, existing_output existing = existing_output::replace);

    // Writes the ranges one after another, in as few calls as the system
    // allows, resuming after short and interrupted writes. Does nothing once
    // a failure has happened.
    bool write(std::span<const std::span<const std::uint8_t>> ranges);

    // Copies length bytes of the open source, from byte from on,
    // to byte to of this file: in the kernel where the two file systems let
    // it, else (and after any refusal or failure there) through a buffer, so
    // that a failed read is told from a failed write. Bytes between the
    // places written read as zero.
    enum class copy_outcome {
        copied,
        source_ended,   // the source ends before the stretch does
        source_failed,  // a read failed: its error number in source_error
        output_failed,  // see failed(); also when a failure happened before
    };
    copy_outcome copy(const source_file& source, std::uint64_t from, std::uint64_t to, std::size_t length,
                      int& source_error);

    // Checks the close and gives the file its final name. False, with the
    // file gone (see leftover()), when anything failed on the way.
    [[nodiscard]] bool commit();

    // Closes the file and removes its temporary name, if it has one.
    void discard();

    bool failed() const { return error_ != 0; }
    // The run failed only because the final name exists and was not to be replaced.
    bool refused_existing() const { return refused_existing_; }
    // The system's error number of the first failure, and what was being done.
    int error() const { return error_; }
    const char* failed_action() const { return failed_action_; }

    // A temporary that could not be removed after a failure (empty when
    // there is none), and errno of the removal.
    const std::string& leftover() const { return leftover_; }
    int leftover_error() const { return leftover_error_; }

private:
    void fail(const char* action, int err);
#if defined(_WIN32)
    bool create_temporary(const std::string& final_path);
    bool refuse_existing();
    bool mark_for_deletion(bool marked);
    bool put_in_place();
    void close_handle();

    void* handle_ = nullptr;      // the temporary, open; null when there is none
    std::uint64_t position_ = 0;  // where write() goes on
    std::wstring final_;          // the output's path as the system takes it
    std::wstring temp_;           // the temporary's
    std::string temp_name_;       // the temporary's path as given, for a message
    int table_entry_ = -1;        // where remove_open_temporaries finds temp_
    bool marked_ = false;         // the system removes the temporary when it is closed
    bool replacing_ = false;
#else
    bool open_folder(const std::string& final_path);
    bool create_unnamed();
    bool create_temporary();
    bool check_close();
    bool rename_temporary();
    bool name_unnamed();
    bool refuse_existing();
    bool put_in_place();
    // Gives the temporary's slot back once the file is gone or renamed; the
    // name stays for a message.
    void release_slot();
    void close_folder();

    int fd_ = -1;
    int folder_fd_ = -1;
    std::string folder_;     // as given, ending in '/', or empty for the current folder
    std::string name_;       // the output's name in the folder
    std::string temp_name_;  // its characters stay put while the slot holds them
    open_temporaries::slot* slot_ = nullptr;
    bool armed_ = false;      // the handler may remove the temporary
    bool unnamed_ = false;    // the file is open without a name
    bool named_ = false;      // temp_name_ names the file in the folder
    bool replacing_ = false;  // an output existed when the file was created
#endif
    existing_output existing_ = existing_output::replace;
    bool refused_existing_ = false;
    int error_ = 0;
    const char* failed_action_ = "";
    std::string leftover_;
    int leftover_error_ = 0;
};

}  // namespace vor2vop
