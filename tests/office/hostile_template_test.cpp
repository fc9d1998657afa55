// Templates from outside that would make LibreOffice fetch: a picture linked to an address, a
// VML picture linked the same way, fields that include a picture and a text by URL, and an
// object linked to a workbook at an address. While a
// server on the loopback address counts requests, the template is filled with --pdf and --doc,
// and saved as Word 97-2003, converted by LibreOffice with the programs' profile alone and
// filled through the legacy path: no request may arrive, and every output is still written.
#include "support/bounded_run.h"
#include "support/package_checks.h"
#include "support/package_writing.h"
#include "support/test_support.h"

#include "runtime/office/legacy_word_file.h"
#include "runtime/office/office_converter.h"
#include "runtime/office/office_profile.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

const fs::path kExamples = fs::path(FILL_SOURCE_DIR) / "examples";

// A server on 127.0.0.1 that counts the connections made to it and answers none of them.
class CountingServer {
public:
    CountingServer() : socket_(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(socket_, 16) != 0 || getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback server");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd waiting{socket_, POLLIN, 0};
                if (poll(&waiting, 1, 50) > 0) {
                    const int connection = accept(socket_, nullptr, nullptr);
                    if (connection >= 0) {
                        ++connections_;
                        close(connection);
                    }
                }
            }
        });
    }
    ~CountingServer()
    {
        stop_ = true;
        thread_.join();
        close(socket_);
    }
    int Port() const { return port_; }
    int Connections() const { return connections_; }

private:
    int socket_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

void ReplaceOnce(std::string& text, const std::string& what, const std::string& with)
{
    const size_t at = text.find(what);
    if (at == std::string::npos)
        throw std::runtime_error("no " + what + " to put the links before");
    text.insert(at, with);
}

// fill-single-table's example template with the links added at the end of its body.
void WriteHostileTemplate(const fs::path& file, int port)
{
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    auto entries = testing_support::ReadPackageEntries(kExamples / "single_table" / "single_table.doc");
    for (auto& [name, bytes] : entries) {
        if (name == "word/document.xml")
            ReplaceOnce(bytes, "<w:sectPr",
                        R"(<w:p><w:r><w:drawing><wp:inline xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing">)"
                        R"(<wp:extent cx="95250" cy="95250"/><wp:docPr id="901" name="Linked"/>)"
                        R"(<a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
                        R"(<pic:pic xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:nvPicPr><pic:cNvPr id="0" name="pixel.png"/><pic:cNvPicPr/></pic:nvPicPr>)"
                        R"(<pic:blipFill><a:blip r:link="rIdLinked"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>)"
                        R"(<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="95250" cy="95250"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>)"
                        R"(</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>)"
                        R"(<w:p><w:r><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml" style="width:10pt;height:10pt">)"
                        R"(<v:imagedata xmlns:o="urn:schemas-microsoft-com:office:office" r:id="rIdVml" o:title=""/></v:shape></w:pict></w:r></w:p>)"
                        R"(<w:p><w:fldSimple w:instr=" INCLUDEPICTURE &quot;)" + base + R"(/field.png&quot; \d "><w:r><w:t>picture</w:t></w:r></w:fldSimple></w:p>)"
                        R"(<w:p><w:fldSimple w:instr=" INCLUDETEXT &quot;)" + base + R"(/included.docx&quot; "><w:r><w:t>text</w:t></w:r></w:fldSimple></w:p>)"
                        R"(<w:p><w:r><w:object xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" w:dxaOrig="1440" w:dyaOrig="720">)"
                        R"(<v:shape id="_x0000_i1025" style="width:72pt;height:36pt"><v:imagedata r:id="rIdOlePreview" o:title=""/></v:shape>)"
                        R"(<o:OLEObject Type="Link" ProgID="Excel.Sheet.12" ShapeID="_x0000_i1025" DrawAspect="Content" r:id="rIdOle" UpdateMode="Always">)"
                        R"(<o:LinkType>EnhancedMetaFile</o:LinkType><o:LockedField>false</o:LockedField></o:OLEObject></w:object></w:r></w:p>)");
        if (name == "word/_rels/document.xml.rels")
            ReplaceOnce(bytes, "</Relationships>",
                        R"(<Relationship Id="rIdLinked" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target=")" +
                            base + R"(/pixel.png" TargetMode="External"/>)"
                            R"(<Relationship Id="rIdVml" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target=")" +
                            base + R"(/vml.png" TargetMode="External"/>)"
                            R"(<Relationship Id="rIdOle" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/oleObject" Target=")" +
                            base + R"(/linked.xlsx" TargetMode="External"/>)"
                            R"(<Relationship Id="rIdOlePreview" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target=")" +
                            base + R"(/preview.emf" TargetMode="External"/>)");
    }
    testing_support::WritePackage(file, entries);
}

// A system that lets no process make a network namespace, as some containers and distributions
// are: a user namespace of the test's own with its limit of network namespaces at 0.
bool NamespacesCanBeForbidden(const fs::path& scratch)
{
    return testing_support::RunCommandLine(
               "unshare -Ur sh -c 'echo 0 >/proc/sys/user/max_net_namespaces && ! unshare -rn true 2>/dev/null'", scratch)
               .status == 0;
}

// Runs the program there, with its conversions kept in `cache`.
testing_support::ProgramRun RunWithoutNamespaces(const fs::path& program, const std::vector<std::string>& arguments,
                                                 const fs::path& cache, const fs::path& scratch)
{
    std::string command = "timeout -s KILL 300 env XDG_CACHE_HOME='" + cache.string() +
                          "' unshare -Ur sh -c 'echo 0 >/proc/sys/user/max_net_namespaces && exec \"$0\" \"$@\"' '" +
                          program.string() + "'";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    return testing_support::RunCommandLine(command, scratch);
}

TEST(HostileTemplate, LibreOfficeFetchesNothingAndTheOutputsAreWritten)
{
    if (!fill::OfficeConverter().Available())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/test.sh installs libreoffice-writer-nogui)";
    CountingServer server;
    TempDir dir;
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    const fs::path program = fs::path(FILL_BIN_DIR) / "fill-single-table";

    // The template as it is, its filled copy converted to PDF and to Word 97-2003.
    fs::create_directory(dir / "plain");
    WriteHostileTemplate(dir / "plain" / "lot.doc", server.Port());
    fs::copy_file(kExamples / "single_table" / "single_table.txt", dir / "plain" / "lot.txt");
    const auto plain = testing_support::RunBounded(program, {"--pdf", "--doc", (dir / "plain" / "lot.txt").string()}, dir.path());
    EXPECT_EQ(plain.status, 0) << plain.err;
    for (const char* output : {"lot.filled.docx", "lot.filled.pdf", "lot.filled.doc"})
        EXPECT_TRUE(fs::exists(dir / "plain" / output)) << output;
    EXPECT_EQ(server.Connections(), 0) << "LibreOffice fetched while converting the filled copy";

    // Saved as Word 97-2003 (by the programs' own converter): LibreOffice's import of it, with
    // the programs' profile and on the network as it would be where the system allows no
    // network namespace, fetches nothing.
    fs::create_directory(dir / "legacy");
    fill::OfficeConverter().Convert(dir / "plain" / "lot.doc", fill::kWord97, dir / "legacy" / "lot.doc");
    ASSERT_TRUE(fill::IsLegacyWordFile(dir / "legacy" / "lot.doc"));
    fill::WriteOfficeProfile(dir / "profile", "the test's run");
    const auto direct = testing_support::RunBounded(
        *fill::OfficeConverter().Executable(),
        {"-env:UserInstallation=file://" + (dir / "profile").string(), "--headless", "--norestore", "--convert-to", "docx",
         "--outdir", (dir / "direct").string(), (dir / "legacy" / "lot.doc").string()},
        dir.path());
    EXPECT_TRUE(fs::exists(dir / "direct" / "lot.docx")) << direct.err;
    EXPECT_EQ(server.Connections(), 0) << "LibreOffice's Word 97-2003 import fetched with the profile's settings alone";

    // Filled through the legacy path.
    fs::copy_file(kExamples / "single_table" / "single_table.txt", dir / "legacy" / "lot.txt");
    const auto legacy = testing_support::RunBounded(program, {"--pdf", (dir / "legacy" / "lot.txt").string()}, dir.path());
    EXPECT_EQ(legacy.status, 0) << legacy.err;
    for (const char* output : {"lot.filled.docx", "lot.filled.pdf"})
        EXPECT_TRUE(fs::exists(dir / "legacy" / output)) << output;
    EXPECT_EQ(server.Connections(), 0) << "LibreOffice fetched while converting or filling the legacy template";

    // Where no network namespace can be made: its links go to the profile's proxy, so it is
    // converted, and still nothing is fetched.
    if (!NamespacesCanBeForbidden(dir.path()))
        GTEST_SKIP() << "no user namespace can be made here to forbid network namespaces in";
    fs::remove(dir / "legacy" / "lot.filled.docx");
    const auto unisolated =
        RunWithoutNamespaces(program, {(dir / "legacy" / "lot.txt").string()}, dir / "unisolated-cache", dir.path());
    EXPECT_EQ(unisolated.status, 0) << unisolated.err;
    EXPECT_TRUE(fs::exists(dir / "legacy" / "lot.filled.docx"));
    EXPECT_EQ(server.Connections(), 0) << "LibreOffice fetched on the network, with the profile alone";
}

// Where no network namespace can be made, a legacy template linking to a share is refused
// before LibreOffice reads it, naming the link, and nothing is written.
TEST(HostileTemplate, WithoutANetworkOfItsOwnALinkToAShareIsRefused)
{
    if (!fill::OfficeConverter().Available())
        GTEST_SKIP() << "LibreOffice is not installed (scripts/test.sh installs libreoffice-writer-nogui)";
    TempDir dir;
    if (!NamespacesCanBeForbidden(dir.path()))
        GTEST_SKIP() << "no user namespace can be made here to forbid network namespaces in";
    fs::copy_file(fs::path(FILL_SOURCE_DIR) / "tests" / "fixtures" / "legacy-links" / "picture-on-a-share.doc", dir / "lot.doc");
    fs::copy_file(kExamples / "single_table" / "single_table.txt", dir / "lot.txt");
    const auto run = RunWithoutNamespaces(fs::path(FILL_BIN_DIR) / "fill-single-table", {(dir / "lot.txt").string()},
                                          dir / "cache", dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("the template links to file://fileserver/share/plan.png, which LibreOffice could reach"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir / "lot.filled.docx"));
    EXPECT_FALSE(fs::exists(dir / "cache" / "cadastre-fill" / "templates"));
}

} // namespace
