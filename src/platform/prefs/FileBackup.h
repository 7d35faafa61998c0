// Keeps a file out of the way under a new name without ever replacing an existing file: the first free
// name of "<base>", "<base>-1", "<base>-2", ... is taken, atomically. MoveAside renames the file itself;
// CopyAside writes a copy of its contents (the file stays where it is).
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace sb {

class FileBackup {
public:
    struct Result {
        std::filesystem::path keptAs;  // set on success
        std::string error;             // set on failure; the file is then left where it was
        bool missing = false;          // the failure is that there was no file to move
    };

    static Result MoveAside(const std::filesystem::path& file, const std::filesystem::path& base);
    static Result CopyAside(std::string_view bytes, const std::filesystem::path& base);
};

}  // namespace sb
