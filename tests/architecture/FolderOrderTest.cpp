// The folder order of docs/architecture.md ("Folder order"), checked against the sources: every
// `#include "folder/..."` must name the file's own folder or one of a lower rank, and every
// top-level folder holding sources must have a row in the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace cs {
namespace {

namespace fs = std::filesystem;

using FolderRanks = std::map<std::string, int>;

// A path that cannot be opened gives an empty text instead of an error, so a missing table shows
// up later as too few ranks.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Rows of the table under the "## Folder order" heading: "| rank | `folder`, `folder` | ... |".
FolderRanks ParseFolderTable(const std::string& markdown) {
  FolderRanks ranks;
  std::istringstream lines(markdown);
  std::string line;
  bool inSection = false;
  // The first cell must hold digits only, so the header row and the dashed separator row never
  // match. Group 1 is the rank, group 2 the whole second cell, backticks included.
  const std::regex row(R"(^\|\s*(\d+)\s*\|([^|]*)\|)");
  const std::regex name("`([a-z_]+)`");
  while (std::getline(lines, line)) {
    if (line.rfind("## ", 0) == 0) {
      // The heading must match exactly. Any other "## " heading ends the section, while a "### "
      // heading does not, because its third character is not a space.
      inSection = line == "## Folder order";
      continue;
    }
    std::smatch m;
    if (!inSection || !std::regex_search(line, m, row)) continue;
    const int rank = std::stoi(m[1].str());
    const std::string cell = m[2].str();
    // One cell can list several folders, and they all share the row's rank: "`high`, `peer`" in
    // row 2 gives both names rank 2. A folder named again in a later row takes the later rank.
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), name); it != std::sregex_iterator(); ++it) {
      ranks[(*it)[1].str()] = rank;
    }
  }
  return ranks;
}

struct Include {
  int line;
  std::string path;
};

std::vector<Include> QuotedIncludes(const std::string& source) {
  std::vector<Include> out;
  std::istringstream lines(source);
  std::string line;
  // Anchored at the line start, with blanks allowed around the hash, so an indented include
  // counts, while one behind // or in angle brackets does not.
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  // The counter advances on every line, include or not, so the reported number is the 1-based line
  // in the file.
  for (int n = 1; std::getline(lines, line); ++n) {
    std::smatch m;
    if (std::regex_search(line, m, include)) out.push_back({n, m[1].str()});
  }
  return out;
}

// "low/A.h" gives "low". A path without a slash gives an empty name, which no table row can
// produce, since the row pattern needs at least one character between the backticks; lookups with
// it miss.
std::string FirstComponent(const std::string& path) {
  const auto slash = path.find('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The edges of one file (`relative` to the source root) that go against `ranks`.
std::vector<std::string> EdgesAgainstTable(const std::string& relative, const std::string& source,
                                           const FolderRanks& ranks) {
  std::vector<std::string> bad;
  const auto own = ranks.find(FirstComponent(relative));
  if (own == ranks.end()) return bad;  // reported as a folder missing from the table
  for (const Include& inc : QuotedIncludes(source)) {
    const auto target = ranks.find(FirstComponent(inc.path));
    if (target == ranks.end()) continue;  // a file of the same folder, or not one of ours
    // Only a strictly higher rank is reported. Folders of equal rank may include each other, which
    // is why high/X.cpp may use peer/B.h.
    if (target->second > own->second) {
      bad.push_back(relative + ":" + std::to_string(inc.line) + ": " + own->first + " (rank " +
                    std::to_string(own->second) + ") includes \"" + inc.path + "\" of " + target->first + " (rank " +
                    std::to_string(target->second) + ")");
    }
  }
  return bad;
}

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

TEST(FolderOrder, TheCheckReportsAnUpwardEdgeAndAcceptsDownwardOnes) {
  const FolderRanks ranks =
      ParseFolderTable("## Folder order\n\n| rank | folder |\n|---|---|\n| 1 | `low` |\n| 2 | `high`, `peer` |\n");
  ASSERT_EQ(ranks, (FolderRanks{{"low", 1}, {"high", 2}, {"peer", 2}}));
  const std::string source = "#include \"low/A.h\"\n#include \"peer/B.h\"\n  # include \"high/C.h\"\n#include <high/D.h>\n";
  EXPECT_TRUE(EdgesAgainstTable("high/X.cpp", source, ranks).empty());
  const std::vector<std::string> bad = EdgesAgainstTable("low/X.cpp", source, ranks);
  ASSERT_EQ(bad.size(), 2u);
  EXPECT_EQ(bad[0], "low/X.cpp:2: low (rank 1) includes \"peer/B.h\" of peer (rank 2)");
  EXPECT_EQ(bad[1], "low/X.cpp:3: low (rank 1) includes \"high/C.h\" of high (rank 2)");
}

TEST(FolderOrder, EveryIncludeOfTheSourcesFollowsTheTable) {
  const fs::path root = CORNERSHOP_SOURCE_DIR;
  const FolderRanks ranks = ParseFolderTable(ReadFile(root / "docs" / "architecture.md"));
  // Stops here when the table is missing or badly formed; otherwise each source folder would be
  // reported as unlisted and hide the real cause.
  ASSERT_GE(ranks.size(), 5u) << "no folder table under \"## Folder order\" in docs/architecture.md";

  std::set<std::string> unlisted;
  std::vector<std::string> bad;
  int files = 0;
  for (const fs::directory_entry& top : fs::directory_iterator(root)) {
    const std::string folder = top.path().filename().string();
    // Hidden folders and those whose name starts with "build", such as "build-debug", are left
    // out, as are files lying directly in the root.
    if (!top.is_directory() || folder.empty() || folder[0] == '.' || folder.rfind("build", 0) == 0) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top.path())) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      // The generic form uses forward slashes on every platform, which FirstComponent relies on to
      // find the folder.
      const std::string relative = fs::relative(entry.path(), root).generic_string();
      if (!ranks.contains(folder)) {
        // A set, so a folder with many sources gives one failure instead of one per file.
        unlisted.insert(folder);
        continue;
      }
      ++files;
      for (std::string& edge : EdgesAgainstTable(relative, ReadFile(entry.path()), ranks)) bad.push_back(std::move(edge));
    }
  }
  // Guards against a pass that checked nothing; files in unlisted folders do not count here.
  EXPECT_GT(files, 0);
  for (const std::string& folder : unlisted) ADD_FAILURE() << "folder " << folder << "/ has sources but no row in the table";
  for (const std::string& edge : bad) ADD_FAILURE() << edge;
}

}  // namespace
}  // namespace cs
