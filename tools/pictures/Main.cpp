// Draws the review pictures into one folder:
//   vesk_pictures <output folder>
// The build runs it without a display, so everything is drawn into images, never into a window.

#include "tools/pictures/Pictures.h"

#include "shell/PluginIdentity.h"

#include <iostream>

// The shared code reports the name of the bundle it is linked into; this tool is none.
juce::String veskPluginSuite::getPluginName() { return "Vesk Pictures"; }

namespace
{
bool write(const pictures::Named& picture, const juce::File& folder)
{
    const auto& [name, image] = picture;
    const auto file = folder.getChildFile(name);
    if (!image.isValid())
    {
        std::cerr << "vesk_pictures: could not draw " << name << std::endl;
        return false;
    }
    juce::MemoryOutputStream png;
    if (!juce::PNGImageFormat{}.writeImageToStream(image, png) ||
        !file.replaceWithData(png.getData(), png.getDataSize()))
    {
        std::cerr << "vesk_pictures: cannot write " << file.getFullPathName() << std::endl;
        return false;
    }
    return true;
}

bool run(const juce::File& folder)
{
    if (!folder.createDirectory())
    {
        std::cerr << "vesk_pictures: cannot create " << folder.getFullPathName() << std::endl;
        return false;
    }
    auto all = pictures::drawPanels();
    all.emplace_back("contact-sheet.png", pictures::drawContactSheet());
    all.emplace_back("controls.png", pictures::drawControls());

    bool ok = true;
    for (const auto& picture : all)
        ok = write(picture, folder) && ok;
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vesk_pictures <output folder>" << std::endl;
        return 2;
    }
    bool ok = false;
    {
        // Components, look-and-feels and fonts want JUCE's GUI set up, though nothing is shown.
        const juce::ScopedJuceInitialiser_GUI juce;
        ok = run(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
        juce::DeletedAtShutdown::deleteAll();
    }
    return ok ? 0 : 1;
}
