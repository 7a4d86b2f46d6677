#pragma once

#include <juce_core/juce_core.h>

namespace vendrosil
{

/** One JSON value with typed accessors.

    Getters never fail: they fall back to the caller's default and report missing or ill-typed
    attributes through juce::Logger. Objects and arrays inside the value are shared by reference
    between copies, as juce::var shares them.
*/
class JsonElement
{
public:
    JsonElement(const juce::var& value = {});
    JsonElement(const JsonElement& other) = default;
    JsonElement& operator=(const JsonElement& other) = default;

    bool isValid() const;
    bool operator==(const JsonElement& other) const;
    bool operator!=(const JsonElement& other) const;
    juce::var getElement() const { return value; }

    bool hasAttribute(const juce::String& name) const;
    /** A JSON null counts as absent. */
    bool hasNonNullAttribute(const juce::String& name) const;

    juce::String getStringAttribute(const juce::String& name, const juce::String& defaultValue = {}) const;
    double getDoubleAttribute(const juce::String& name, double defaultValue = 0.0) const;
    float getFloatAttribute(const juce::String& name, float defaultValue = 0.0f) const;
    int getIntAttribute(const juce::String& name, int defaultValue = 0) const;
    juce::int64 getInt64Attribute(const juce::String& name, juce::int64 defaultValue = 0) const;
    bool getBoolAttribute(const juce::String& name, bool defaultValue = false) const;

    juce::Uuid getUuidAttribute(const juce::String& name, bool isOptional) const;
    static juce::Uuid stringToUid(const juce::String& text);
    juce::URL getURLAttribute(const juce::String& name, bool isOptional) const;
    juce::Array<juce::var> getArrayAttribute(const juce::String& name) const;
    /** Repeated texts are dropped; the first occurrence keeps its place. */
    juce::StringArray getStringArrayAttribute(const juce::String& name) const;
    juce::Array<JsonElement> getChildArray(const juce::String& name) const;
    JsonElement getChildElement(const juce::String& name) const;

    /** Turns a value that is not an object into an empty object first. */
    void setAttribute(const juce::String& name, const juce::var& newValue);

    void setStringAttribute(const juce::String& name, const juce::String& newValue);
    void setUuidAttribute(const juce::String& name, const juce::Uuid& newValue);
    void setURLAttribute(const juce::String& name, const juce::URL& newValue);
    void setDoubleAttribute(const juce::String& name, double newValue);
    void setFloatAttribute(const juce::String& name, float newValue);
    void setIntAttribute(const juce::String& name, int newValue);
    void setInt64Attribute(const juce::String& name, juce::int64 newValue);
    void setBoolAttribute(const juce::String& name, bool newValue);
    void setArrayAttribute(const juce::String& name, const juce::Array<juce::var>& newValue);
    /** With an empty name the array is appended as one entry to this element, which becomes an array. */
    void setStringArrayAttribute(const juce::String& name, const juce::StringArray& newValue);
    void setChildArray(const juce::String& name, const juce::Array<JsonElement>& newValue);
    void setChildElement(const juce::String& name, const JsonElement& child);

    JsonElement& withAttribute(const juce::String& name, const juce::String& newValue);
    JsonElement& withAttribute(const juce::String& name, const char* newValue);
    JsonElement& withAttribute(const juce::String& name, const juce::Uuid& newValue);
    JsonElement& withAttribute(const juce::String& name, const juce::URL& newValue);
    JsonElement& withAttribute(const juce::String& name, double newValue);
    JsonElement& withAttribute(const juce::String& name, float newValue);
    JsonElement& withAttribute(const juce::String& name, int newValue);
    JsonElement& withAttribute(const juce::String& name, juce::int64 newValue);
    JsonElement& withAttribute(const juce::String& name, bool newValue);
    JsonElement& withAttribute(const juce::String& name, const juce::Array<juce::var>& newValue);
    JsonElement& withAttribute(const juce::String& name, const juce::StringArray& newValue);
    JsonElement& withAttribute(const juce::String& name, const juce::Array<JsonElement>& newValue);
    JsonElement& withChild(const juce::String& name, const JsonElement& child);

protected:
    juce::var value;
};

/** A JsonElement that remembers the result of its last parse. */
class JsonDocument : public JsonElement
{
public:
    JsonDocument();
    explicit JsonDocument(const juce::String& text);
    explicit JsonDocument(const char* text);
    explicit JsonDocument(const juce::CharPointer_UTF8& text);
    explicit JsonDocument(const juce::File& file);
    explicit JsonDocument(const juce::MemoryBlock& block);
    /** The var is expected to hold JSON text. */
    explicit JsonDocument(const juce::var& text);
    /** Takes the element as it is and counts as parsed. */
    explicit JsonDocument(const JsonElement& element);

    /** On failure the element keeps its previous value. */
    juce::Result parse(const juce::String& text);
    juce::Result parse(const juce::CharPointer_UTF8& text);
    juce::Result parse(const juce::File& file);
    juce::Result parse(const juce::MemoryBlock& block);

    void setDocumentElement(const JsonElement& element);
    void setDocumentElement(const juce::var& element);
    JsonElement getDocumentElement() const;

    bool parsedCorrectly() const;
    juce::Result getParseResult() const;

    juce::String toString(bool allOnOneLine) const;
    /** The bytes of toString (false), without a terminating zero. */
    juce::MemoryBlock toMemoryBlock() const;
    /** Replaces the file as a whole with the multi-line text, CR LF line ends. */
    juce::Result write(const juce::File& file) const;

    /** Checks a downloaded body before parsing it into the document, which is left untouched on failure. */
    static juce::Result convertMemoryBlockToJson(const juce::MemoryBlock& block, JsonDocument& document,
                                                 const juce::String& documentName);

private:
    juce::Result parseResult{juce::Result::fail("No document parsed")};
};

} // namespace vendrosil
