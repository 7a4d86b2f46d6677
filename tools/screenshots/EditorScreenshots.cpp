// Makes the README's pictures of both editors from the built bundles: each editor opens in a
// real window, with consent already answered and a sine playing so the needles stand up, and
// the window is captured from the X server. Run it on a display of its own:
//   tests/host/own-display.sh build/test/vesk_editor_screenshots docs

#include "tests/TemporaryHome.h"
#include "tests/host/EditorWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <iostream>

namespace
{
// JUCE asks for window-manager atoms that a bare virtual display does not have; like the tests,
// carry on rather than let Xlib end the process.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

struct Picture
{
    const char* bundle;
    const char* fileName;
    float sinePeak;
};

// The consent file of a user who has declined: no form over the panel, nothing sent.
void answerConsent()
{
    const auto folder = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
                            .getChildFile("Vendrosil")
                            .getChildFile("Vesk Plug-In Suite")
                            .getChildFile("Analytics");
    folder.createDirectory();
    folder.getChildFile("analytics.xml")
        .replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Analytics>\r\n"
                         "  <UserPreferences userConsentsToAnalytics=\"0\"/>\r\n</Analytics>\r\n");
}

bool takePicture(const Picture& picture, const juce::File& folder)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile(descriptions, picture.bundle);
    if (descriptions.isEmpty())
        return false;
    juce::String error;
    auto instance = format.createInstanceFromDescription(*descriptions[0], 44100.0, 512, error);
    if (instance == nullptr)
        return false;
    instance->setRateAndBufferSizeDetails(44100.0, 512);
    instance->prepareToPlay(44100.0, 512);

    bool written = false;
    {
        vesk::testing::Screen screen;
        vesk::testing::EditorWindow window{*instance};
        juce::AudioBuffer<float> block{2, 512};
        juce::MidiBuffer midi;
        double phase = 0.0;
        for (int b = 0; b < 120; ++b)
        {
            for (int i = 0; i < 512; ++i)
            {
                const auto sample = picture.sinePeak * static_cast<float>(std::sin(phase));
                phase += juce::MathConstants<double>::twoPi * 220.0 / 44100.0;
                block.setSample(0, i, sample);
                block.setSample(1, i, sample);
            }
            instance->processBlock(block, midi);
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil(200);

        const auto image = window.capture(screen);
        const auto file = folder.getChildFile(picture.fileName);
        file.deleteFile();
        juce::FileOutputStream stream{file};
        juce::PNGImageFormat png;
        written = image.isValid() && stream.openedOk() && png.writeImageToStream(image, stream);
        std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << std::endl;
    }
    instance->releaseResources();
    return written;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vesk_editor_screenshots <output folder>" << std::endl;
        return 2;
    }
    XInitThreads();
    XSetErrorHandler(ignoreXErrors);

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    folder.createDirectory();

    // A home of its own, so the user's real consent and analytics files stay untouched.
    const vesk::testing::TemporaryHome home{"vesk-screenshots"};

    bool ok = true;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        answerConsent();
        for (const auto& picture : {Picture{VESK2EQ_BUNDLE, "vesk2eq-editor.png", 0.3f},
                                    Picture{VESK3COMPRESSOR_BUNDLE, "vesk3compressor-editor.png", 0.6f}})
            ok = takePicture(picture, folder) && ok;
        juce::DeletedAtShutdown::deleteAll();
    }
    return ok ? 0 : 1;
}
