// Shader materials and textures with their failures reported (see shader_material.h). The
// engine only logs what its compiler or loader said: a receiver put in front of the device's
// own for the load keeps those lines, and passes every other event on.
#include "fx/shader_material.h"

#include <string>
#include <vector>

#include "core/demo.h"
#include "core/report.h"

using namespace irr;

namespace {

// The engine's warnings and errors while it lives. Lines the device's own log level would have
// held back are kept here and go no further.
class EngineLines : public IEventReceiver {
public:
    explicit EngineLines(IrrlichtDevice* device)
        : device(device), previous(device->getEventReceiver()), logLevel(device->getLogger()->getLogLevel())
    {
        device->setEventReceiver(this);
        if (logLevel > ELL_WARNING)
            device->getLogger()->setLogLevel(ELL_WARNING);
    }
    ~EngineLines() override
    {
        device->getLogger()->setLogLevel(logLevel);
        device->setEventReceiver(previous);
    }

    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType == EET_LOG_TEXT_EVENT && event.LogEvent.Level >= ELL_WARNING) {
            lines.push_back(event.LogEvent.Text);
            if (event.LogEvent.Level < logLevel)
                return true;
        }
        return previous && previous->OnEvent(event);
    }

    // The first line the engine wrote after its own heading `heading` (such as "GLSL shader failed
    // to compile", before the compiler's log); empty when it wrote no such heading.
    std::string after(const char* heading) const
    {
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == heading)
                return firstLineOf(lines[i + 1]);
        return std::string();
    }
    // The first line the engine wrote.
    std::string first() const { return lines.empty() ? "the engine gave no reason" : firstLineOf(lines[0]); }

private:
    IrrlichtDevice* device;
    IEventReceiver* previous;
    ELOG_LEVEL logLevel;
    std::vector<std::string> lines;

    static std::string firstLineOf(const std::string& text)
    {
        const size_t begin = text.find_first_not_of(" \t\r\n");
        if (begin == std::string::npos)
            return std::string();
        return text.substr(begin, text.find_first_of("\r\n", begin) - begin);
    }
};

s32 addProgram(const char* vertexFile, const char* pixelFile, video::IShaderConstantSetCallBack* callback,
               video::E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    return device->getVideoDriver()->getGPUProgrammingServices()->addHighLevelShaderMaterialFromFiles(
        vertexFile, "main", video::EVST_VS_1_1, pixelFile, "main", video::EPST_PS_1_1, "", "main",
        video::EGST_GS_4_0, scene::EPT_TRIANGLES, scene::EPT_TRIANGLE_STRIP, 0, callback, baseMaterial, userData,
        video::EGSL_DEFAULT);
}

// Which of the two files a failed program comes from: each compiled alone (a program of one
// stage links on its own), the first that fails; both when each compiles alone and only the
// pair does not link.
std::string culprit(const char* vertexFile, const char* pixelFile, std::string& why)
{
    for (const bool vertex : {true, false}) {
        const EngineLines lines(device);
        if (addProgram(vertex ? vertexFile : "", vertex ? "" : pixelFile, nullptr, video::EMT_SOLID, 0) >= 0)
            continue;
        const std::string compiler = lines.after("GLSL shader failed to compile");
        if (!compiler.empty()) {
            why = "does not compile: " + compiler;
            return vertex ? vertexFile : pixelFile;
        }
    }
    return std::string(vertexFile) + " with " + pixelFile;
}

} // namespace

s32 loadShaderMaterial(const char* caption, const char* vertexFile, const char* pixelFile,
                       video::IShaderConstantSetCallBack* callback, video::E_MATERIAL_TYPE baseMaterial,
                       s32 userData)
{
    for (const char* file : {vertexFile, pixelFile})
        if (!device->getFileSystem()->existFile(file)) {
            reportError(caption, "File not found: %s", file);
            return -1;
        }
    video::IVideoDriver* driver = device->getVideoDriver();
    if (!driver->queryFeature(video::EVDF_ARB_GLSL))
        return baseMaterial;
    std::string why;
    {
        const EngineLines lines(device);
        const s32 type = addProgram(vertexFile, pixelFile, callback, baseMaterial, userData);
        if (type >= 0)
            return type;
        why = lines.after("GLSL shader program failed to link");
        why = "does not link: " + (why.empty() ? lines.first() : why);
    }
    const std::string file = culprit(vertexFile, pixelFile, why);
    reportError(caption, "Shader %s %s", file.c_str(), why.c_str());
    return -1;
}

video::ITexture* loadTexture(const char* caption, const char* file)
{
    if (!device->getFileSystem()->existFile(file)) {
        reportError(caption, "File not found: %s", file);
        return nullptr;
    }
    const EngineLines lines(device);
    video::ITexture* texture = device->getVideoDriver()->getTexture(file);
    if (!texture)
        reportError(caption, "Texture %s does not load: %s", file, lines.first().c_str());
    return texture;
}
