#pragma once
// Fixtures shared by the runtime and program tests: temporary folders, documents built from
// inline body XML, data files in Windows-1251, and in-process or out-of-process fill jobs.
#include "runtime/fill_job.h"
#include "runtime/standalone/standalone_platform.h"

#include <engine/document.h>

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "fill-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline void WriteBytes(const fs::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// UTF-8 text in Windows-1251, as the surveying programs write their data files.
inline std::string Cp1251(std::string_view utf8)
{
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    std::string in(utf8), out(in.size() + 1, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t src_left = in.size(), dst_left = out.size();
    const size_t done = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1))
        throw std::runtime_error("text has no Windows-1251 form");
    out.resize(out.size() - dst_left);
    return out;
}

// Saves a document whose body is body_xml at file.
inline void WriteDocument(const fs::path& file, std::string_view body_xml)
{
    engine::Document::FromBodyXml(body_xml)->Save(file);
}

// Every cell's text of a table, row by row.
inline std::vector<std::vector<std::string>> TableTexts(const engine::Document& document, int table)
{
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= document.TableRowCount(table); ++r) {
        rows.emplace_back();
        for (int c = 1; c <= document.CellCount(table, r); ++c)
            rows.back().push_back(document.CellText(table, r, c));
    }
    return rows;
}

// Every table of the document in order, as TableTexts gives each.
inline std::vector<std::vector<std::vector<std::string>>> AllTableTexts(const engine::Document& document)
{
    std::vector<std::vector<std::vector<std::string>>> tables;
    for (int t = 1; t <= document.TableCount(); ++t)
        tables.push_back(TableTexts(document, t));
    return tables;
}

// A Linux platform that keeps the swallowed-error reports instead of printing them.
class RecordingPlatform : public fill::StandalonePlatform {
public:
    void ReportSwallowed(std::string_view, std::string_view what) override { reports.emplace_back(what); }
    std::vector<std::string> reports;
};

// One fill job run in this process on the engine, with everything the edge would look at.
struct JobRun {
    std::unique_ptr<RecordingPlatform> platform;
    std::unique_ptr<fill::TForm1> form;
    std::optional<std::string> escaped;

    // The target document as the job left it; fails the test when it was never opened.
    engine::Document& Document()
    {
        auto& app = static_cast<fill::EngineWordApplication&>(form->WordApplication1);
        engine::Document* document = app.FindDocument(form->TargetPath());
        if (!document)
            throw std::runtime_error("the target document was not opened");
        return *document;
    }
};

// Runs the recipe's fill job on data_file, as FormCreate does.
inline JobRun RunJob(const fill::Recipe& recipe, const fs::path& data_file)
{
    JobRun run;
    run.platform = std::make_unique<RecordingPlatform>();
    run.form = std::make_unique<fill::TForm1>(*run.platform, recipe,
                                              std::vector<std::string>{"test", data_file.string()});
    try {
        run.form->FormCreate();
    } catch (const std::exception& error) {
        run.escaped = error.what();
    }
    return run;
}

// The outcome of a deliverable run as a separate process.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a shell command line with its output redirected into scratch, capturing that output and
// the exit status (-1 when it did not exit).
inline ProgramRun RunCommandLine(std::string command, const fs::path& scratch)
{
    const fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    command += " >'" + out.string() + "' 2>'" + err.string() + "'";
    ProgramRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadBytes(out);
    run.err = ReadBytes(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

// Runs build/bin/<program> with the arguments, capturing its output and exit status.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                             const fs::path& scratch)
{
    std::string command = std::string(FILL_BIN_DIR) + "/" + program;
    for (const auto& argument : arguments)
        command += " '" + argument + "'";
    return RunCommandLine(command, scratch);
}

} // namespace testing_support
