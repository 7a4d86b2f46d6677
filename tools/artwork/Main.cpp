// Writes every picture, icon and the wordmark of the suite into one folder:
//   vesk_artwork <output folder> <regular font file> <bold font file>
// The output folder gets suite/ (the shared set), equaliser/ and compressor/ (a background each).

#include "tools/artwork/Artwork.h"

#include <iostream>

namespace
{
// Returns nullptr for a file that cannot be read or is empty; run turns that into its font error.
juce::Typeface::Ptr loadTypeface(const juce::File& file)
{
    juce::MemoryBlock data;
    if (!file.loadFileAsData(data) || data.getSize() == 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
}

// Rewrites only what changed, so a file's time tells when its picture last changed.
bool writeIfChanged(const juce::MemoryBlock& bytes, const juce::File& file)
{
    juce::MemoryBlock existing;
    // An identical file is left untouched and still counts as written.
    if (file.existsAsFile() && file.loadFileAsData(existing) && existing == bytes)
        return true;
    return file.replaceWithData(bytes.getData(), bytes.getSize());
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream stream;
    // An invalid image or a failed PNG encoding stops here, before anything is written.
    return image.isValid() && juce::PNGImageFormat{}.writeImageToStream(image, stream) &&
           writeIfChanged(stream.getMemoryBlock(), file);
}

bool writeText(const juce::String& text, const juce::File& file)
{
    const auto utf8 = text.toUTF8();
    // sizeInBytes counts the terminating zero, so one byte is taken off to keep it out of the
    // file.
    return writeIfChanged(juce::MemoryBlock(utf8.getAddress(), utf8.sizeInBytes() - 1), file);
}

// Always returns false, so a caller can report and return in one statement.
bool fail(const juce::String& message)
{
    std::cerr << "vesk_artwork: " << message << std::endl;
    return false;
}

// Stops at the first failure: fonts, then the three folders, then the seven pictures, then the
// five SVG files, each in the order listed.
bool run(const juce::File& output, const juce::File& regularFile, const juce::File& boldFile)
{
    const artwork::Typefaces typefaces{loadTypeface(regularFile), loadTypeface(boldFile)};
    if (typefaces.regular == nullptr || typefaces.bold == nullptr)
        return fail("cannot read the fonts");

    const auto suite = output.getChildFile("suite");
    const auto equaliser = output.getChildFile("equaliser");
    const auto compressor = output.getChildFile("compressor");
    // createDirectory reports success for a folder that already exists, so a rerun into the same
    // output goes ahead.
    for (const auto& folder : {suite, equaliser, compressor})
        if (!folder.createDirectory())
            return fail("cannot create " + folder.getFullPathName());

    const artwork::ParameterRanges ranges;

    struct PngOutput
    {
        juce::File file;
        juce::Image image;
    };
    // Every picture is rendered before the first is written. The 61-frame knob strips' heights,
    // 4392, 5655 and 6283, give 72, about 92.7 and 103 rows per frame; the two-frame strips get 64
    // and 62 rows.
    const PngOutput pngs[] = {
        {suite.getChildFile("slider-sprites-small.png"), artwork::renderKnobStrip(71, 4392, 61)},
        {suite.getChildFile("slider-sprites-medium.png"), artwork::renderKnobStrip(92, 5655, 61)},
        {suite.getChildFile("slider-sprites-large.png"), artwork::renderKnobStrip(102, 6283, 61)},
        {suite.getChildFile("toggle-button-sprites.png"), artwork::renderToggleButton(64, 128)},
        {suite.getChildFile("toggle-switch-sprites.png"), artwork::renderToggleSwitch(80, 124)},
        {equaliser.getChildFile("background2x.png"), artwork::renderEqualiserBackground(typefaces, ranges)},
        {compressor.getChildFile("background2x.png"), artwork::renderCompressorBackground(typefaces, ranges)},
    };
    for (const auto& png : pngs)
        if (!writePng(png.image, png.file))
            return fail("cannot write " + png.file.getFullPathName());

    const std::pair<const char*, juce::String> svgs[] = {
        {"checkbox-checked.svg", artwork::checkboxCheckedSvg()},
        {"checkbox-unchecked.svg", artwork::checkboxUncheckedSvg()},
        {"cog.svg", artwork::cogSvg()},
        {"cross.svg", artwork::crossSvg()},
        {"vendrosil-logo.svg", artwork::logoSvg(typefaces)},
    };
    for (const auto& [name, text] : svgs)
        if (!writeText(text, suite.getChildFile(name)))
            return fail(juce::String("cannot write ") + name);

    return true;
}
} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage, 1 a failed run and 0 success.
    if (argc != 4)
    {
        std::cerr << "usage: vesk_artwork <output folder> <regular font> <bold font>" << std::endl;
        return 2;
    }
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // Each argument is resolved against the current working directory.
    const bool ok = run(cwd.getChildFile(argv[1]), cwd.getChildFile(argv[2]), cwd.getChildFile(argv[3]));
    // Frees the objects JUCE keeps for deletion at shutdown before returning, since this program
    // has no JUCE application object to do it.
    juce::DeletedAtShutdown::deleteAll();
    return ok ? 0 : 1;
}
