/*
 * Wraps a juce::var as a JSON element with typed getters and setters, and adds a document type
 * that parses, serialises and writes it. Getters return the caller's default when an attribute is
 * absent or void, and read numbers stored as text through the IntegerText helpers, which saturate
 * or wrap rather than overflow. The first setter call turns a value that is not an object into
 * one. Every text is screened by checkReadableByJuce before juce::JSON::parse, and a document
 * keeps its previous value when either step fails, recording the failure in its parse result.
 */
#include "analytics/JsonDocument.h"
#include "analytics/IntegerText.h"

#include <limits>

namespace vendrosil
{

namespace
{
void log(const juce::String& line) { juce::Logger::writeToLog(line); }

bool isDigit(juce::juce_wchar c) { return c >= '0' && c <= '9'; }

/** JUCE's JSON reader runs past the end of broken UTF-8, adds up integers in an int64 without an overflow check, reads
   past the end of the text after a final '-', and recurses once per nesting level. This walks the text as that reader
   does and turns such input into an ordinary parse failure before the reader sees it. */
juce::Result checkReadableByJuce(const juce::String& text)
{
    // Far deeper than anything the analytics files hold, far shallower than the stack allows.
    constexpr int maximumDepth = 512;
    // Counts open braces and brackets outside strings; closers lower it without a balance check,
    // leaving mismatched text to the real parse.
    int depth = 0;

    // Checked before the walk, because the walk itself advances by lead byte like the reader it
    // mirrors.
    if (!isValidUtf8(text))
        return juce::Result::fail("JSON text is not valid UTF-8");

    // Takes one character per turn until the terminating zero; strings and numbers consume more
    // characters inside their branches.
    for (auto p = text.getCharPointer();;)
    {
        const auto c = p.getAndAdvance();

        if (c == 0)
            return juce::Result::ok();

        if (c == '"' || c == '\'')
        {
            // Quoted text is skipped to the matching quote, so braces, digits or the other quote
            // kind inside it are not counted; a backslash swallows the next character, so an
            // escaped quote does not close the string.
            for (auto s = p.getAndAdvance(); s != c; s = p.getAndAdvance())
            {
                // Text ending inside a string passes here; whether an unterminated string is
                // acceptable is left to juce::JSON::parse.
                if (s == 0 || (s == '\\' && p.getAndAdvance() == 0))
                    return juce::Result::ok();
            }
        }
        else if (c == '{' || c == '[')
        {
            // The 513th unclosed level fails, for example 513 '[' in a row; a closer between them
            // lowers the count again.
            if (++depth > maximumDepth)
                return juce::Result::fail("JSON nested deeper than " + juce::String(maximumDepth) + " levels");
        }
        else if (c == '}' || c == ']')
        {
            --depth;
        }
        else if (c == '-' || isDigit(c))
        {
            // The reader takes whatever follows a '-' as the first digit.
            juce::int64 number = c - '0';

            if (c == '-')
            {
                // Whitespace after the sign is skipped and the next character becomes the first
                // digit whatever it is, so "- 5" starts at 5 and "-x" at 72.
                p = p.findEndOfWhitespace();
                const auto first = p.getAndAdvance();

                if (first == 0)
                    return juce::Result::fail("JSON text ends inside a number");

                number = static_cast<juce::int64>(first) - '0';
            }

            // The builtins report overflow instead of wrapping: "9223372036854775807" fits, while
            // "9223372036854775808" fails when its last digit is added to 9223372036854775800. The
            // sum is negative only when the character after '-' lies below '0', and only then can
            // it reach the int64 minimum that is refused next.
            for (; isDigit(*p); ++p)
                if (__builtin_mul_overflow(number, 10, &number) || __builtin_add_overflow(number, *p - '0', &number))
                    return juce::Result::fail("JSON number out of range");

            // The reader negates the sum.
            if (number == std::numeric_limits<juce::int64>::min())
                return juce::Result::fail("JSON number out of range");

            // Fractions and exponents go through the floating-point reader instead.
            // Its exponent is added up in an int, again unchecked.
            if (*p == '.' || *p == 'e' || *p == 'E')
            {
                // Counts significant exponent digits only: "1e0000000005" passes because leading
                // zeros are skipped, while "1e1234567890" fails at its tenth digit; signs and dots
                // are walked over uncounted.
                int exponentDigits = 0;

                for (bool inExponent = false;
                     isDigit(*p) || *p == '.' || *p == 'e' || *p == 'E' || *p == '+' || *p == '-'; ++p)
                {
                    // Once an 'e' is seen, every later non-leading-zero digit counts, even past a
                    // second 'e'.
                    if (*p == 'e' || *p == 'E')
                        inExponent = true;
                    else if (inExponent && isDigit(*p) && (exponentDigits > 0 || *p != '0'))
                        if (++exponentDigits > 9)
                            return juce::Result::fail("JSON number out of range");
                }
            }
        }
    }
}
} // namespace

//==============================================================================
JsonElement::JsonElement(const juce::var& initialValue) : value(initialValue) {}

// A default element holds an empty var and so is invalid until a setter or successful parse gives
// it content.
bool JsonElement::isValid() const { return value != juce::var(); }

bool JsonElement::operator==(const JsonElement& other) const { return value == other.value; }

bool JsonElement::operator!=(const JsonElement& other) const { return value != other.value; }

bool JsonElement::hasAttribute(const juce::String& name) const { return value.hasProperty(name); }

// A present attribute holding a void var counts as missing, so each typed getter returns its
// default instead of converting it.
bool JsonElement::hasNonNullAttribute(const juce::String& name) const
{
    return hasAttribute(name) && !value[juce::Identifier(name)].isVoid();
}

juce::String JsonElement::getStringAttribute(const juce::String& name, const juce::String& defaultValue) const
{
    // juce::var turns any stored type into text, so a number comes back in its text form.
    return hasNonNullAttribute(name) ? value[juce::Identifier(name)].toString() : defaultValue;
}

double JsonElement::getDoubleAttribute(const juce::String& name, double defaultValue) const
{
    // Text values go through readDoubleText, so "2.5" reads as 2.5 and an overlong exponent cannot
    // overflow JUCE's reader.
    return hasNonNullAttribute(name) ? varToDouble(value[juce::Identifier(name)]) : defaultValue;
}

float JsonElement::getFloatAttribute(const juce::String& name, float defaultValue) const
{
    return hasNonNullAttribute(name) ? static_cast<float>(varToDouble(value[juce::Identifier(name)])) : defaultValue;
}

int JsonElement::getIntAttribute(const juce::String& name, int defaultValue) const
{
    // varToInteger saturates doubles and reads text, so 3.0e10 gives 2147483647 and "42" gives 42.
    return hasNonNullAttribute(name) ? varToInteger<int>(value[juce::Identifier(name)]) : defaultValue;
}

juce::int64 JsonElement::getInt64Attribute(const juce::String& name, juce::int64 defaultValue) const
{
    return hasNonNullAttribute(name) ? varToInteger<juce::int64>(value[juce::Identifier(name)]) : defaultValue;
}

bool JsonElement::getBoolAttribute(const juce::String& name, bool defaultValue) const
{
    // Uses juce::var's own bool conversion; text is not read through the helpers here.
    return hasNonNullAttribute(name) ? static_cast<bool>(value[juce::Identifier(name)]) : defaultValue;
}

// A missing optional attribute returns the null identifier silently; a missing required one
// reaches stringToUid as an empty string and is logged.
juce::Uuid JsonElement::getUuidAttribute(const juce::String& name, bool isOptional) const
{
    if (isOptional && !hasNonNullAttribute(name))
        return juce::Uuid::null();

    return stringToUid(getStringAttribute(name, {}));
}

juce::Uuid JsonElement::stringToUid(const juce::String& text)
{
    if (text.isEmpty())
    {
        log("ERROR: String version of uuid is empty");
        return juce::Uuid::null();
    }

    // The dashed form is 36 characters: 32 hex digits and four dashes.
    if (text.length() != 36)
    {
        log("ERROR: String version of uuid length doesn't match RFC 4122");
        return juce::Uuid::null();
    }

    // Only the length is checked; the hex parser skips whatever is not a digit.
    const juce::Uuid uuid{text.removeCharacters("-")};

    // A text whose digits give the null identifier is refused like a malformed one, so callers
    // cannot tell the two apart.
    if (uuid.isNull())
    {
        log("ERROR: Uuid result is null");
        return juce::Uuid::null();
    }

    return uuid;
}

// Empty text is accepted silently only when optional; a required empty URL is logged, and a
// non-empty one JUCE finds malformed is still returned after a warning.
juce::URL JsonElement::getURLAttribute(const juce::String& name, bool isOptional) const
{
    const auto text = getStringAttribute(name, {});

    if (text.isEmpty() && isOptional)
        return {};

    const juce::URL url{text};

    if (url.isEmpty() && !isOptional)
    {
        log("ERROR: The Url appears to be empty of poorly formed");
        return {};
    }

    if (!url.isEmpty() && !url.isWellFormed())
        log("WARNING: URL Appears malformed");

    return url;
}

juce::Array<juce::var> JsonElement::getArrayAttribute(const juce::String& name) const
{
    // A missing attribute returns an empty array without logging; a present attribute that is not
    // an array is logged first.
    if (!hasAttribute(name))
        return {};

    if (const auto* array = value[juce::Identifier(name)].getArray())
        return *array;

    log("ERROR: Json doesn't have array property (or couldnt convert from) named " + name);
    return {};
}

juce::StringArray JsonElement::getStringArrayAttribute(const juce::String& name) const
{
    juce::StringArray result;

    if (!hasAttribute(name))
        return result;

    // Case-sensitive, keeping first occurrences in order: ["a","b","a","A"] gives "a", "b", "A".
    for (const auto& entry : getArrayAttribute(name))
        result.addIfNotAlreadyThere(entry.toString(), false);

    return result;
}

juce::Array<JsonElement> JsonElement::getChildArray(const juce::String& name) const
{
    juce::Array<JsonElement> result;

    // Each entry is wrapped as its own element, scalars included; a missing or non-array attribute
    // gives none.
    for (const auto& entry : getArrayAttribute(name))
        result.add(JsonElement{entry});

    return result;
}

JsonElement JsonElement::getChildElement(const juce::String& name) const
{
    if (hasAttribute(name))
        return JsonElement{value[juce::Identifier(name)]};

    // The returned default element is invalid, which callers can test with isValid.
    log("ERROR: Json doesn't have child named " + name);
    return {};
}

//==============================================================================
void JsonElement::setAttribute(const juce::String& name, const juce::var& newValue)
{
    // Any value that is not an object, whether void, an array or a scalar, is replaced by a fresh
    // object and its content dropped; setting an existing name replaces its value.
    if (value.getDynamicObject() == nullptr)
        value = juce::var(new juce::DynamicObject());

    value.getDynamicObject()->setProperty(name, newValue);
}

void JsonElement::setStringAttribute(const juce::String& name, const juce::String& newValue)
{
    setAttribute(name, newValue);
}

void JsonElement::setUuidAttribute(const juce::String& name, const juce::Uuid& newValue)
{
    setAttribute(name, newValue.toDashedString());
}

void JsonElement::setURLAttribute(const juce::String& name, const juce::URL& newValue)
{
    setAttribute(name, newValue.toString(false));
}

void JsonElement::setDoubleAttribute(const juce::String& name, double newValue) { setAttribute(name, newValue); }

// Stored as a double, so getFloatAttribute narrows it again on the way back.
void JsonElement::setFloatAttribute(const juce::String& name, float newValue)
{
    setAttribute(name, static_cast<double>(newValue));
}

void JsonElement::setIntAttribute(const juce::String& name, int newValue) { setAttribute(name, newValue); }

void JsonElement::setInt64Attribute(const juce::String& name, juce::int64 newValue) { setAttribute(name, newValue); }

void JsonElement::setBoolAttribute(const juce::String& name, bool newValue) { setAttribute(name, newValue); }

void JsonElement::setArrayAttribute(const juce::String& name, const juce::Array<juce::var>& newValue)
{
    setAttribute(name, newValue);
}

void JsonElement::setStringArrayAttribute(const juce::String& name, const juce::StringArray& newValue)
{
    // The whole list goes in as one new entry rather than being spread, so two calls with
    // ["a","b"] on an empty element give [["a","b"],["a","b"]].
    if (name.isEmpty())
    {
        // No key to put it under: the element itself becomes (or grows) an array.
        value.append(juce::var(newValue));
        return;
    }

    setAttribute(name, juce::var(newValue));
}

void JsonElement::setChildArray(const juce::String& name, const juce::Array<JsonElement>& newValue)
{
    juce::Array<juce::var> values;
    values.ensureStorageAllocated(newValue.size());

    for (const auto& element : newValue)
        values.add(element.value);

    setAttribute(name, values);
}

void JsonElement::setChildElement(const juce::String& name, const JsonElement& child)
{
    setAttribute(name, child.value);
}

// Each withAttribute calls the matching setter and returns this element by reference, so calls
// chain on one object.
JsonElement& JsonElement::withAttribute(const juce::String& name, const juce::String& newValue)
{
    setStringAttribute(name, newValue);
    return *this;
}

// Without this overload a string literal would pick the bool overload, because pointer-to-bool is
// a standard conversion while juce::String needs a user-defined one.
JsonElement& JsonElement::withAttribute(const juce::String& name, const char* newValue)
{
    setStringAttribute(name, juce::String(newValue));
    return *this;
}

JsonElement& JsonElement::withAttribute(const juce::String& name, const juce::Uuid& newValue)
{
    setUuidAttribute(name, newValue);
    return *this;
}

JsonElement& JsonElement::withAttribute(const juce::String& name, const juce::URL& newValue)
{
    setURLAttribute(name, newValue);
    return *this;
}

JsonElement& JsonElement::withAttribute(const juce::String& name, double newValue)
{
    setDoubleAttribute(name, newValue);
    return *this;
}

JsonElement& JsonElement::withAttribute(const juce::String& name, float newValue)
{
    setFloatAttribute(name, newValue);
    return *this;
}

JsonElement& JsonElement::withAttribute(const juce::String& name, int newValue)
{
    setIntAttribute(name, newValue);
    return *this;
}

JsonElement& JsonElement::withAttribute(const juce::String& name, juce::int64 newValue)
{
    setInt64Attribute(name, newValue);
    return *this;
}

JsonElement& JsonElement::withAttribute(const juce::String& name, bool newValue)
{
    setBoolAttribute(name, newValue);
    return *this;
}

JsonElement& JsonElement::withAttribute(const juce::String& name, const juce::Array<juce::var>& newValue)
{
    setArrayAttribute(name, newValue);
    return *this;
}

JsonElement& JsonElement::withAttribute(const juce::String& name, const juce::StringArray& newValue)
{
    setStringArrayAttribute(name, newValue);
    return *this;
}

JsonElement& JsonElement::withAttribute(const juce::String& name, const juce::Array<JsonElement>& newValue)
{
    setChildArray(name, newValue);
    return *this;
}

JsonElement& JsonElement::withChild(const juce::String& name, const JsonElement& child)
{
    setChildElement(name, child);
    return *this;
}

//==============================================================================
JsonDocument::JsonDocument() = default;

// Every text-taking constructor parses at once; check parsedCorrectly or getParseResult
// afterwards.
JsonDocument::JsonDocument(const juce::String& text) { parse(text); }

JsonDocument::JsonDocument(const char* text) { parse(juce::String(text)); }

JsonDocument::JsonDocument(const juce::CharPointer_UTF8& text) { parse(text); }

JsonDocument::JsonDocument(const juce::File& file) { parse(file); }

JsonDocument::JsonDocument(const juce::MemoryBlock& block) { parse(block); }

// Parses the var's text form rather than adopting the var, so a var holding JSON text is read as
// that text.
JsonDocument::JsonDocument(const juce::var& text) { parse(text.toString()); }

// Adopts an existing element and marks the result ok without parsing anything.
JsonDocument::JsonDocument(const JsonElement& element) : JsonElement(element), parseResult(juce::Result::ok()) {}

juce::Result JsonDocument::parse(const juce::String& text)
{
    juce::var parsed;
    // A failed screen skips juce::JSON::parse entirely, and either failure leaves value as it was,
    // so a document reused for a bad text keeps its old content while reporting the failure.
    parseResult = checkReadableByJuce(text);

    if (parseResult.wasOk())
        parseResult = juce::JSON::parse(text, parsed);

    if (parseResult.wasOk())
        value = parsed;

    return parseResult;
}

juce::Result JsonDocument::parse(const juce::CharPointer_UTF8& text) { return parse(juce::String(text)); }

// Reads the whole file as text first; whatever that yields faces the same screen and parse as any
// other text.
juce::Result JsonDocument::parse(const juce::File& file) { return parse(file.loadFileAsString()); }

juce::Result JsonDocument::parse(const juce::MemoryBlock& block) { return parse(block.toString()); }

// Replaces the value without touching the parse result.
void JsonDocument::setDocumentElement(const JsonElement& element) { value = element.getElement(); }

void JsonDocument::setDocumentElement(const juce::var& element) { value = element; }

JsonElement JsonDocument::getDocumentElement() const { return JsonElement{value}; }

bool JsonDocument::parsedCorrectly() const { return parseResult.wasOk(); }

juce::Result JsonDocument::getParseResult() const { return parseResult; }

// The 15 is the most decimal places JUCE writes for a double.
juce::String JsonDocument::toString(bool allOnOneLine) const { return juce::JSON::toString(value, allOnOneLine, 15); }

juce::MemoryBlock JsonDocument::toMemoryBlock() const
{
    // Uses the multi-line form; the block holds its UTF-8 bytes without the terminating zero.
    const auto text = toString(false);
    return {text.toRawUTF8(), text.getNumBytesAsUTF8()};
}

// Writes the multi-line form as UTF-8 with CRLF line ends and no byte-order mark; a failure is
// returned with the path, not logged.
juce::Result JsonDocument::write(const juce::File& file) const
{
    // replaceWithText goes through a temporary file, so readers never see half a document.
    if (file.replaceWithText(toString(false), false, false, "\r\n"))
        return juce::Result::ok();

    return juce::Result::fail("Failed to write Json to disk at path " + file.getFullPathName());
}

// Checks run in order: empty block, text starting with "Unauth", then the parse, each logged under
// documentName; the first two refusals leave the document untouched.
juce::Result JsonDocument::convertMemoryBlockToJson(const juce::MemoryBlock& block, JsonDocument& document,
                                                    const juce::String& documentName)
{
    if (block.getSize() == 0)
    {
        log("ERROR: " + documentName + " download data is zero length");
        return juce::Result::fail("Download data is zero length");
    }

    const auto text = block.toString();

    if (text.startsWith("Unauth"))
    {
        log("ERROR: " + documentName + " download data is unathorized");
        return juce::Result::fail("Download data is unauthorized");
    }

    const auto result = document.parse(text);

    if (result.wasOk())
        return juce::Result::ok();

    log("ERROR: " + documentName + " document is invalid Json");
    log(result.getErrorMessage());
    // The returned message carries the parser's text after "~>", while the log gets it on a line
    // of its own.
    return juce::Result::fail("Document is invalid Json ~> " + result.getErrorMessage());
}

} // namespace vendrosil
