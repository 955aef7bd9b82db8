/*
 * Compares two file identities field by field; size and both times count too, so a file rewritten
 * in place under the same inode is a different one.
 */
#include "io/source_file.hpp"

namespace vor2vop {

namespace {
bool same_time(const file_time& a, const file_time& b) {
    return a.seconds == b.seconds && a.nanoseconds == b.nanoseconds;
}
}  // namespace

bool same_file(const file_identity& a, const file_identity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && same_time(a.modified, b.modified) &&
           same_time(a.changed, b.changed);
}

}  // namespace vor2vop
