// Arbitrary bytes as "analytics.xml": reading must never crash, and whatever consent it yields must
// survive being written and read by another instance.
#include "analytics/Model.h"
#include "tools/fuzz/FuzzSupport.h"

using vendrosil::analytics::Model;
using vendrosil::fuzz::require;

namespace
{
struct CountingListener : Model::Listener
{
    void consentChanged(Model&) override { ++calls; }
    int calls = 0;
};

const juce::File& scratchDirectory()
{
    // One folder per process, so parallel jobs never share their scratch files.
    static const juce::File dir = []
    {
        auto folder = juce::File::createTempFile("vesk-consent-fuzz");
        folder.createDirectory();
        return folder;
    }();
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vendrosil::fuzz::silenceLogger();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto input = scratchDirectory().getChildFile("input.xml");
    const auto output = scratchDirectory().getChildFile("output.xml");
    input.replaceWithData(data, size);

    Model reader{juce::ValueTree{"Analytics"}};
    reader.setConsent(size % 3 == 0 ? Model::given : size % 3 == 1 ? Model::refused : Model::unanswered);
    const Model other{reader};
    CountingListener onReader, onOther;
    reader.addListener(onReader);
    other.addListener(onOther);

    const auto before = reader.getConsent();
    reader.readFrom(input);
    const auto after = reader.getConsent();

    require(other.getConsent() == after, "copies agree");
    require(onReader.calls == onOther.calls + (after != before ? 1 : 0), "the reading copy hears once more");

    reader.writeTo(output);
    Model fresh{juce::ValueTree{"Analytics"}};
    fresh.readFrom(output);
    require(fresh.getConsent() == after, "consent survives a write and a read");
    return 0;
}
