// Many files of one directory (a vdir) replaced together. Each file is
// written under a temporary name first; Commit makes all of them durable
// with one sync of the file system, renames them to their names and syncs
// the directory once. A file therefore appears under its name only whole,
// and thousands of files cost one sync instead of one each.
// A file that is a symbolic link, has more than one name or carries extended
// attributes is replaced on its own, the careful way of platform/files.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace card {

class VdirWriter {
 public:
  // dir must exist. Removes temporary files that a killed run left there.
  explicit VdirWriter(std::string dir);
  ~VdirWriter();  // temporary files not committed are removed
  VdirWriter(const VdirWriter&) = delete;
  VdirWriter& operator=(const VdirWriter&) = delete;

  // "" when the file was written (under its temporary name), else the reason.
  std::string Add(const std::string& name, std::string_view bytes);
  // "" when every file has its name and is durable, else the reason.
  std::string Commit();

 private:
  struct Pending {
    std::string temp, path;
  };
  std::string dir_;  // ends in '/'
  std::vector<Pending> pending_;
  unsigned counter_ = 0;
};

}  // namespace card
