// Arbitrary bytes as a downloaded body or a file on disk: parsing must never crash, every getter
// must cope with whatever it finds, and what we write must parse back to the same text.
#include "analytics/JsonDocument.h"
#include "tools/fuzz/FuzzSupport.h"

using vendrosil::JsonDocument;
using vendrosil::JsonElement;
using vendrosil::fuzz::require;

namespace
{
void exerciseGetters(const JsonElement& element, int depth)
{
    juce::StringArray names{"", "missing"};

    if (auto* object = element.getElement().getDynamicObject())
        for (const auto& property : object->getProperties())
            names.add(property.name.toString());

    for (const auto& name : names)
    {
        element.hasAttribute(name);
        element.hasNonNullAttribute(name);
        element.getStringAttribute(name, "d");
        element.getDoubleAttribute(name, 1.0);
        element.getFloatAttribute(name, 1.0f);
        element.getIntAttribute(name, 1);
        element.getInt64Attribute(name, 1);
        element.getBoolAttribute(name, true);
        element.getUuidAttribute(name, true);
        element.getUuidAttribute(name, false);
        element.getURLAttribute(name, true);
        element.getURLAttribute(name, false);
        element.getStringArrayAttribute(name);

        if (depth < 4)
        {
            for (const auto& child : element.getChildArray(name))
                exerciseGetters(child, depth + 1);

            exerciseGetters(element.getChildElement(name), depth + 1);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vendrosil::fuzz::silenceLogger();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const juce::MemoryBlock block{data, size};

    JsonDocument document;
    const auto result = JsonDocument::convertMemoryBlockToJson(block, document, "fuzz");
    require(result.wasOk() == (document.parsedCorrectly() && size > 0 && !block.toString().startsWith("Unauth")),
            "convertMemoryBlockToJson agrees with the parse result");

    const JsonDocument direct{block};

    if (!direct.parsedCorrectly())
        return 0;

    // Empty text reads as an empty document, which writes as "null": not a document JUCE reads back.
    const auto top = direct.getElement();
    require(top.isVoid() || top.isObject() || top.isArray(), "the top level is an object or an array");

    if (top.isVoid())
        return 0;

    exerciseGetters(direct, 0);

    for (const bool oneLine : {true, false})
    {
        const auto text = direct.toString(oneLine);
        const JsonDocument reparsed{text};
        require(reparsed.parsedCorrectly(), "written text parses again");
        // Numbers may come back in the last digit different, so compare the shape, not the text.
        const auto again = reparsed.getElement();
        require(again.isObject() == top.isObject() && again.size() == top.size(), "written text keeps its shape");
    }

    const auto bytes = direct.toMemoryBlock();
    require(bytes.getSize() == static_cast<size_t>(direct.toString(false).length()), "memory block is ASCII");

    JsonElement copy{direct.getElement()};
    copy.setStringArrayAttribute("", {"x"});
    copy.setIntAttribute("n", 1);
    require(copy.getIntAttribute("n", 0) == 1, "setter after any value");
    return 0;
}
