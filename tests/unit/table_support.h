// Helpers of the data table tests: a scratch folder, files as bytes, tables
// from texts written in UTF-8, and programs run around a few sentences.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "codepage/cp1251.h"
#include "core/errors.h"
#include "table/data_table.h"
#include "table/table_file.h"
#include "table/table_module.h"
#include "tests/unit/support.h"

namespace tivar::test {

// A fresh folder under the test temporary folder (removed with its files).
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) : path_(::testing::TempDir() + "tivar_" + name + "/") {
        std::system(("rm -rf '" + path_ + "' && mkdir -p '" + path_ + "'").c_str());
    }
    ~ScratchFolder() { std::system(("chmod -R u+w '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'").c_str()); }
    std::string operator/(const std::string& name) const { return path_ + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A table's field (read form) in UTF-8; "<report>" when reading it reported.
inline std::string field(DataTable& t, int r, int c) {
    std::string out;
    unsigned before = reportCount;
    int code = tableGetField(t, r, c, out);
    if (code != rc::kText || reportCount != before) return "<report>";
    return cp1251ToUtf8(out);
}

// A table of its own (registered as record `typeIndex`) holding `utf8`.
inline DataTable& tableOf(int typeIndex, const std::string& utf8) {
    DataTable& t = *makeTableRecord(0, typeIndex);
    tableFromText(t, cp(utf8));
    return t;
}

// The text of the table as its file would hold it, in UTF-8.
inline std::string textOf(DataTable& t) {
    std::string s;
    tableText(t, s);
    return cp1251ToUtf8(s);
}

// Runs the sentences in the start action of a Russian program.
inline void runBody(const std::string& utf8Body, bool answerYes = true) {
    runProgramText("Действие Начало().\n" + utf8Body + "\nКонецДействия.\n", answerYes);
}

// The texts of the boxes shown, one a line.
inline std::string boxTexts() {
    std::string all;
    for (const Box& b : boxes()) all += b.text + "\n";
    return all;
}

}  // namespace tivar::test
