// Wide XML to UTF-8.
#include "xml_utf8.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace {

// Encodes one code point as one to four bytes: the lead byte holds the top bits, and each later
// byte carries six more behind 0x80. For example 0xE9 becomes C3 A9. The caller must have rejected
// values above 0x10FFFF.
void appendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Both marks must be on the same line, so a "0" in another attribute does not remove it.
bool isEmptyTextureLine(const std::string& line)
{
    return line.find("<texture name=\"Texture") != std::string::npos && line.find("value=\"0\"") != std::string::npos;
}

// The mesh writer names textures by absolute path; the demo asks for them from its own folder.
std::string withoutWorkingFolder(const std::string& line)
{
    std::error_code error;
    const std::string cwd = std::filesystem::current_path(error).string();
    if (error)
        return line;
    const std::string prefix = cwd + "/";
    std::string out = line;
    // After an erase the search resumes at the same position, where the rest of the line has moved
    // up. With the working folder /w, "/w/data/a.png" becomes "data/a.png".
    for (size_t at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at))
        out.erase(at, prefix.size());
    return out;
}

} // namespace

bool tidyEngineXml(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole file is in memory by now; the same path is reopened for writing below.
    in.close();

    size_t unit = 1;
    // The UTF-32LE mark begins with the UTF-16LE one (FF FE), so the longer must be tested first.
    // Without either mark the bytes are taken as they are.
    if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0)
        unit = 4;
    else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        unit = 2;
    // Whole units only, so the loop below never reads past the end.
    if (bytes.size() % unit != 0)
        return false;

    std::string text;
    if (unit == 1)
        text.assign(bytes.begin(), bytes.end());
    // The mark is exactly one unit long, so starting at `unit` skips it.
    for (size_t i = unit; unit > 1 && i < bytes.size(); i += unit) {
        uint32_t c = bytes[i] | (bytes[i + 1] << 8);
        if (unit == 4)
            c |= (static_cast<uint32_t>(bytes[i + 2]) << 16) | (static_cast<uint32_t>(bytes[i + 3]) << 24);
        // Returning here leaves the file untouched, as it is only truncated once all the output is
        // ready.
        if (c > 0x10FFFF)
            return false;
        appendUtf8(text, c);
    }
    std::string out;
    out.reserve(text.size());
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        // The newline stays with its line, so a dropped line leaves no blank one; a last line
        // without a newline runs to the end.
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        if (!isEmptyTextureLine(line))
            out += withoutWorkingFolder(line);
        start = end;
    }
    std::ofstream outFile(path, std::ios::binary | std::ios::trunc);
    outFile.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(outFile);
}
