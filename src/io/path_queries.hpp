// Questions about names in the file system, asked before anything is
// written. Paths are UTF-8 on every platform; path_queries_posix.cpp and
// path_queries_windows.cpp hold each platform's calls.
#pragma once

#include <string>

namespace vor2vop {

// Whether both names exist and name one file, also through links; false
// when either can't be looked at.
bool names_same_file(const std::string& a, const std::string& b);

// Whether something (a file, a folder, even a link that leads nowhere) has
// this name.
bool name_taken(const std::string& path);

// The folder that path puts its file in, where path names one and nothing
// has that name; else empty (a folder that exists, or anything else there,
// is for the file's creation to find).
std::string missing_folder_of(const std::string& path);

}  // namespace vor2vop
