/*
 * Exercises JsonElement's getters and setters and JsonDocument's parsing, writing and download
 * conversion. The parsed and compact helpers turn text into elements and elements back into
 * single-line text, so most expectations compare readable JSON. LogCapture records every logger
 * line a call makes, so tests can check both that failures log the exact message and that
 * fallbacks stay silent. Parse tests often seed a document with a "kept" attribute before a
 * failing parse, which shows that a failure leaves the previous element in place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/JsonDocument.h"
#include "tests/analytics/JsonLogCapture.h"

#include <limits>

using testing::ElementsAre;
using testing::IsEmpty;
using vendrosil::JsonDocument;
using vendrosil::JsonElement;
using vendrosil::test::LogCapture;

namespace
{
// Parses through a short-lived document and returns its root element. A parse failure is a
// non-fatal expectation that names the text, so the calling test goes on with whatever element the
// document holds.
JsonElement parsed(const juce::String& text)
{
    const JsonDocument document{text};
    EXPECT_TRUE(document.parsedCorrectly()) << text;
    return document.getDocumentElement();
}

// Single-line output via toString(true), as in {"n": 4}, with a space after each colon and comma;
// every expected string in these tests follows that shape.
juce::String compact(const JsonElement& element) { return JsonDocument{element}.toString(true); }

// createTempFile only picks an unused name in the system temp folder. The constructor makes that
// name a directory and the destructor removes it with its contents, so each test writes into a
// folder of its own.
struct TempDir
{
    TempDir() { dir.createDirectory(); }
    ~TempDir() { dir.deleteRecursively(); }
    juce::File dir = juce::File::createTempFile("vesk-json-tests");
};
} // namespace

//==============================================================================
TEST(JsonElementGetters, ScalarGettersFallBackUnlessTheAttributeHoldsAValue)
{
    // Every case reads "n" with fallback 7. Only an object holding a non-null "n" converts: null,
    // a missing key, an array root, a scalar root and a void element all give 7, while "3" and
    // true convert to 3 and 1.
    struct Case
    {
        JsonElement element;
        int expected;
    };
    const Case cases[] = {
        {parsed(R"({"n": null})"), 7},
        {parsed("{}"), 7},
        {parsed("[1, 2]"), 7},
        {JsonElement{juce::var(5)}, 7},
        {JsonElement{}, 7},
        {parsed(R"({"n": 3})"), 3},
        {parsed(R"({"n": "3"})"), 3},
        {parsed(R"({"n": true})"), 1},
    };

    // Captured after the cases are built, so only the getter calls are checked, and they must all
    // be silent, the fallbacks included.
    const LogCapture log;

    for (const auto& c : cases)
        EXPECT_EQ(c.element.getIntAttribute("n", 7), c.expected) << compact(c.element);

    EXPECT_THAT(log.lines, IsEmpty());
}

TEST(JsonElementGetters, ScalarGettersConvertByVarRules)
{
    // Mixed types show the conversions: the text "2.5" reads as a double, the number 1 reads as
    // the text "1", "yes" reads as true and 0 as false.
    const auto element =
        parsed(R"({"text": "2.5", "number": 1, "big": 5000000000, "flag": "yes", "no": 0, "half": 0.5})");

    EXPECT_DOUBLE_EQ(element.getDoubleAttribute("text", 0.0), 2.5);
    EXPECT_FLOAT_EQ(element.getFloatAttribute("half", 0.0f), 0.5f);
    EXPECT_EQ(element.getStringAttribute("number", "x"), "1");
    // 5000000000 is outside int range, so it has to come through as a 64-bit value.
    EXPECT_EQ(element.getInt64Attribute("big", 0), 5000000000LL);
    EXPECT_TRUE(element.getBoolAttribute("flag", false));
    EXPECT_FALSE(element.getBoolAttribute("no", true));
    EXPECT_EQ(element.getStringAttribute("missing", "fallback"), "fallback");
}

TEST(JsonElementGetters, NullCountsAsAbsentForNonNullPresenceOnly)
{
    const auto element = parsed(R"({"a": null, "b": 1})");

    // hasAttribute counts a key whose value is null; hasNonNullAttribute does not. An array root
    // has no attributes, not even by index text.
    EXPECT_TRUE(element.hasAttribute("a"));
    EXPECT_FALSE(element.hasNonNullAttribute("a"));
    EXPECT_TRUE(element.hasNonNullAttribute("b"));
    EXPECT_FALSE(element.hasAttribute("c"));
    EXPECT_FALSE(parsed("[1]").hasAttribute("0"));
}

TEST(JsonElementGetters, ArrayAttributeLogsOnlyWhenPresentButNotAnArray)
{
    // Both getChildArray and getArrayAttribute log this exact line on failure, so a failing case
    // expects it twice.
    const juce::String arrayLine = "ERROR: Json doesn't have array property (or couldnt convert from) named a";
    struct Case
    {
        const char* text;
        int expectedSize;
        bool logs;
    };
    // A missing name is silent and empty. A present value that is not an array, null included,
    // logs and gives an empty array. A mixed array keeps all three items.
    const Case cases[] = {
        {"{}", 0, false},
        {R"({"a": 5})", 0, true},
        {R"({"a": null})", 0, true},
        {R"({"a": [1, "x", {}]})", 3, false},
    };

    for (const auto& c : cases)
    {
        const auto element = parsed(c.text);
        // Made after parsing so that only the two getter calls are recorded.
        const LogCapture log;
        EXPECT_EQ(element.getArrayAttribute("a").size(), c.expectedSize) << c.text;
        EXPECT_EQ(element.getChildArray("a").size(), c.expectedSize) << c.text;

        if (c.logs)
            EXPECT_THAT(log.lines, ElementsAre(arrayLine.toStdString(), arrayLine.toStdString())) << c.text;
        else
            EXPECT_THAT(log.lines, IsEmpty()) << c.text;
    }
}

TEST(JsonElementGetters, StringArrayDropsRepeatsCaseSensitively)
{
    // The number 3 comes back as "3". The repeated "a" is dropped while "A" is kept, and items
    // stay in the order they first appear.
    const auto element = parsed(R"({"a": ["a", "b", "a", "A", 3]})");
    EXPECT_EQ(element.getStringArrayAttribute("a"), juce::StringArray({"a", "b", "A", "3"}));
    EXPECT_TRUE(element.getStringArrayAttribute("missing").isEmpty());
}

TEST(JsonElementGetters, ChildElementOfMissingNameLogsAndIsInvalid)
{
    // "nothing" is present but null: its child is invalid, yet only a name that is missing
    // altogether logs.
    const auto element = parsed(R"({"nothing": null, "child": {"x": 1}})");

    {
        const LogCapture log;
        EXPECT_FALSE(element.getChildElement("missing").isValid());
        EXPECT_THAT(log.lines, ElementsAre("ERROR: Json doesn't have child named missing"));
    }
    {
        const LogCapture log;
        EXPECT_FALSE(element.getChildElement("nothing").isValid());
        EXPECT_EQ(element.getChildElement("child").getIntAttribute("x", 0), 1);
        EXPECT_THAT(log.lines, IsEmpty());
    }
}

TEST(JsonElementGetters, StringToUidChecksEmptinessLengthAndResult)
{
    struct Case
    {
        juce::String text;
        juce::Uuid expected;
        std::vector<std::string> lines;
    };
    // The expected value, given in undashed hex; the dashed upper-case form below must parse to
    // the same Uuid.
    const juce::Uuid known{"0123456789abcdef0123456789abcdef"};
    // Each check logs its own line. Empty text fails first; 35 characters fail the length check;
    // 36 dashes pass the length check but parse to the null Uuid; valid text logs nothing.
    const Case cases[] = {
        {"", juce::Uuid::null(), {"ERROR: String version of uuid is empty"}},
        {juce::String::repeatedString("a", 35),
         juce::Uuid::null(),
         {"ERROR: String version of uuid length doesn't match RFC 4122"}},
        {juce::String::repeatedString("-", 36), juce::Uuid::null(), {"ERROR: Uuid result is null"}},
        {"01234567-89AB-CDEF-0123-456789ABCDEF", known, {}},
        // Only the length counts, not where the dashes are.
        {"0123-456789abcdef0123456789abcdef---", known, {}},
    };

    for (const auto& c : cases)
    {
        const LogCapture log;
        EXPECT_EQ(JsonElement::stringToUid(c.text), c.expected) << c.text;
        EXPECT_EQ(log.lines, c.lines) << c.text;
    }
}

TEST(JsonElementGetters, UuidAttributeIsSilentOnlyWhenOptional)
{
    const auto element = parsed(R"({"none": null})");

    // A missing key and a null value behave the same way. When the attribute is optional the
    // result is silent; otherwise the empty-text message shows that an absent value is passed on
    // as empty text.
    for (const auto* name : {"missing", "none"})
    {
        {
            const LogCapture log;
            EXPECT_TRUE(element.getUuidAttribute(name, true).isNull());
            EXPECT_THAT(log.lines, IsEmpty());
        }
        {
            const LogCapture log;
            EXPECT_TRUE(element.getUuidAttribute(name, false).isNull());
            EXPECT_THAT(log.lines, ElementsAre("ERROR: String version of uuid is empty"));
        }
    }
}

TEST(JsonElementGetters, UuidRoundTripsAsLowercaseDashedText)
{
    const juce::Uuid uuid{"01234567-89AB-CDEF-0123-456789ABCDEF"};
    JsonElement element;
    // Upper-case input is stored as lower-case dashed text, and reading it back gives an equal
    // Uuid.
    element.setUuidAttribute("id", uuid);

    EXPECT_EQ(element.getStringAttribute("id", {}), "01234567-89ab-cdef-0123-456789abcdef");
    EXPECT_EQ(element.getUuidAttribute("id", false), uuid);
}

TEST(JsonElementGetters, UrlAttributeReportsEmptyAndMalformedAddresses)
{
    const auto element = parsed(R"({"good": "https://example.com/i", "bad": "not a url"})");
    struct Case
    {
        const char* name;
        bool isOptional;
        juce::String expected;
        std::vector<std::string> lines;
    };
    // A missing address logs only when it is not optional. A well-formed address comes back
    // unchanged.
    const Case cases[] = {
        {"missing", true, "", {}},
        {"missing", false, "", {"ERROR: The Url appears to be empty of poorly formed"}},
        {"good", false, "https://example.com/i", {}},
        // JUCE counts every non-empty address as well formed, so the warning never shows.
        {"bad", true, "not a url", {}},
    };

    for (const auto& c : cases)
    {
        const LogCapture log;
        EXPECT_EQ(element.getURLAttribute(c.name, c.isOptional).toString(true), c.expected) << c.name;
        EXPECT_EQ(log.lines, c.lines) << c.name;
    }
}

//==============================================================================
TEST(JsonElementSetters, SettingAnAttributeTurnsANonObjectIntoAnObject)
{
    // Null, number, text and array roots are each replaced by a new object, and their old content
    // is dropped.
    for (const auto& initial : {juce::var(), juce::var(5), juce::var("text"), parsed("[1, 2]").getElement()})
    {
        JsonElement element{initial};
        element.setIntAttribute("n", 4);
        EXPECT_EQ(compact(element), R"({"n": 4})");
    }
}

TEST(JsonElementSetters, KeysKeepTheirFirstPlaceAndTakeTheLastValue)
{
    JsonElement element;
    // withAttribute returns the element, so calls chain. Setting "b" again changes its value but
    // keeps it in its first position.
    element.withAttribute("b", 1).withAttribute("a", 2).withAttribute("b", 3);
    EXPECT_EQ(compact(element), R"({"b": 3, "a": 2})");
}

TEST(JsonElementSetters, EveryBuilderStoresItsJsonForm)
{
    const juce::Uuid uuid{"0123456789abcdef0123456789abcdef"};
    JsonElement child;
    child.setStringAttribute("c", "d");

    JsonElement element;
    // One attribute per overload, covering text, UUID, URL, numbers, bool, var arrays, string
    // arrays, element arrays and a nested child, so the expected string below shows the stored
    // JSON form of each type.
    element.withAttribute("s", juce::String("x"))
        .withAttribute("p", "y")
        .withAttribute("u", uuid)
        .withAttribute("l", juce::URL("https://example.com/i?q=1"))
        .withAttribute("d", 2.5)
        .withAttribute("f", 0.25f)
        .withAttribute("i", 3)
        .withAttribute("w", static_cast<juce::int64>(5000000000LL))
        .withAttribute("t", true)
        .withAttribute("v", juce::Array<juce::var>{1, "z"})
        .withAttribute("sa", juce::StringArray{"m", "n"})
        .withAttribute("ca", juce::Array<JsonElement>{child, JsonElement{juce::var(1)}})
        .withChild("ch", child);

    // The expected float 0.25 and double 2.5 are exactly representable, so their text is stable.
    // The element array stores each element's var, so a scalar element becomes a plain 1.
    EXPECT_EQ(compact(element), R"({"s": "x", "p": "y", "u": "01234567-89ab-cdef-0123-456789abcdef", )"
                                R"("l": "https://example.com/i", "d": 2.5, "f": 0.25, "i": 3, "w": 5000000000, )"
                                R"("t": true, "v": [1, "z"], "sa": ["m", "n"], "ca": [{"c": "d"}, 1], )"
                                R"("ch": {"c": "d"}})");
}

TEST(JsonElementSetters, ChildObjectsAreSharedNotCopied)
{
    // The parent stores a var that refers to the same object as child, so a later change made
    // through child shows up when the parent is read.
    JsonElement child;
    child.setIntAttribute("x", 1);
    JsonElement parent;
    parent.setChildElement("child", child);

    child.setIntAttribute("x", 2);
    EXPECT_EQ(parent.getChildElement("child").getIntAttribute("x", 0), 2);
}

TEST(JsonElementSetters, StringArrayWithEmptyNameAppendsToTheElementItself)
{
    struct Case
    {
        juce::var initial;
        juce::String expected;
    };
    // With an empty name the element itself becomes or grows an array. Null becomes a one-item
    // array holding the list, a scalar 5 becomes the first item, and an existing array gets the
    // list appended.
    const Case cases[] = {
        {juce::var(), R"([["t"]])"},
        {juce::var(5), R"([5, ["t"]])"},
        {parsed(R"(["a"])").getElement(), R"(["a", ["t"]])"},
    };

    for (const auto& c : cases)
    {
        JsonElement element{c.initial};
        element.setStringArrayAttribute("", juce::StringArray{"t"});
        EXPECT_EQ(compact(element), c.expected);
    }
}

TEST(JsonElementValue, ValidityAndEqualityFollowTheVar)
{
    // Only a void var is invalid; an empty array counts as valid. Equality compares the wrapped
    // vars.
    EXPECT_FALSE(JsonElement{}.isValid());
    EXPECT_TRUE(JsonElement{juce::var(2)}.isValid());
    EXPECT_TRUE(JsonElement{juce::var(juce::Array<juce::var>{})}.isValid());
    EXPECT_TRUE(JsonElement{juce::var(2)} == JsonElement{juce::var(2)});
    EXPECT_TRUE(JsonElement{juce::var(2)} != JsonElement{juce::var("x")});

    // Self-assignment through a reference must leave the value intact.
    JsonElement element{juce::var(1)};
    const auto& self = element;
    element = self;
    EXPECT_EQ(element.getElement(), juce::var(1));
}

//==============================================================================
TEST(JsonDocumentParse, ResultTracksTheLastParseAndFailuresKeepTheElement)
{
    // A fresh document reports no parse and gives this fixed message as its result.
    JsonDocument document;
    EXPECT_FALSE(document.parsedCorrectly());
    EXPECT_EQ(document.getParseResult().getErrorMessage(), "No document parsed");

    EXPECT_FALSE(document.parse("not json").wasOk());
    EXPECT_FALSE(document.isValid());

    EXPECT_TRUE(document.parse("{}").wasOk());
    EXPECT_TRUE(document.parsedCorrectly());

    // A failed parse after a good one makes parsedCorrectly false and stores the new error, but
    // leaves the previous element, so "kept" still reads 1.
    EXPECT_TRUE(document.parse(R"({"kept": 1})").wasOk());
    const auto failure = document.parse(R"({"kept": )");
    EXPECT_FALSE(failure.wasOk());
    EXPECT_FALSE(document.parsedCorrectly());
    EXPECT_EQ(document.getParseResult().getErrorMessage(), failure.getErrorMessage());
    EXPECT_EQ(document.getIntAttribute("kept", 0), 1);
}

TEST(JsonDocumentParse, EveryConstructorParsesItsSource)
{
    const juce::String text = R"({"a": [1, 2]})";
    const TempDir temp;
    const auto file = temp.dir.getChildFile("doc.json");
    ASSERT_TRUE(file.replaceWithText(text));
    // Raw UTF-8 bytes without a terminating zero, as a download would deliver them.
    juce::MemoryBlock block{text.toRawUTF8(), text.getNumBytesAsUTF8()};

    // Constructors from String, UTF-8 pointer, File, MemoryBlock and a var holding the text must
    // all yield the same parsed document.
    const JsonDocument documents[] = {JsonDocument{text}, JsonDocument{text.toUTF8()}, JsonDocument{file},
                                      JsonDocument{block}, JsonDocument{juce::var(text)}};

    for (const auto& document : documents)
    {
        EXPECT_TRUE(document.parsedCorrectly());
        EXPECT_EQ(document.getArrayAttribute("a").size(), 2);
    }
}

TEST(JsonDocumentParse, MissingFileReadsAsTheEmptyText)
{
    // JUCE's reader accepts an empty text as an empty document.
    const JsonDocument document{
        juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("vesk-missing", ".json")};
    // The empty text parses successfully but leaves no valid element.
    EXPECT_TRUE(document.parsedCorrectly());
    EXPECT_FALSE(document.isValid());
}

TEST(JsonDocumentParse, ADocumentFromAnyElementCountsAsParsed)
{
    // A document built from an element counts as parsed even when that element is void, and
    // setDocumentElement keeps that state.
    EXPECT_TRUE(JsonDocument{JsonElement{}}.parsedCorrectly());

    JsonDocument document{JsonElement{juce::var(3)}};
    document.setDocumentElement(juce::var("x"));
    EXPECT_EQ(document.getDocumentElement().getElement(), juce::var("x"));
    EXPECT_TRUE(document.parsedCorrectly());
}

TEST(JsonDocumentOutput, WriteReplacesTheFileWithCrLfText)
{
    const auto document = JsonDocument{R"({"a": 1, "b": [true, "x"]})"};
    const TempDir temp;
    const auto file = temp.dir.getChildFile("out.json");
    // The old content is far longer than the new JSON, so any leftover trailing bytes would show
    // that the file was overwritten in place rather than replaced.
    ASSERT_TRUE(file.replaceWithText(juce::String::repeatedString("old content ", 100)));

    ASSERT_TRUE(document.write(file).wasOk());

    juce::MemoryBlock bytes;
    ASSERT_TRUE(file.loadFileAsData(bytes));
    // Normalises every line break to CRLF. The next check makes sure the pretty form has line
    // breaks at all, so the comparison tests the conversion.
    const auto expected = document.toString(false).replace("\r\n", "\n").replace("\n", "\r\n");
    EXPECT_TRUE(expected.contains("\r\n"));
    EXPECT_EQ(bytes.toString(), expected);
}

TEST(JsonDocumentOutput, WriteFailureNamesThePath)
{
    const TempDir temp;
    // A regular file standing where the target's parent folder should be, so the write cannot
    // succeed.
    const auto blocker = temp.dir.getChildFile("file");
    ASSERT_TRUE(blocker.replaceWithText("x"));
    const auto target = blocker.getChildFile("out.json");

    const auto result = JsonDocument{"{}"}.write(target);
    EXPECT_FALSE(result.wasOk());
    EXPECT_EQ(result.getErrorMessage(), "Failed to write Json to disk at path " + target.getFullPathName());
}

TEST(JsonDocumentOutput, TextFormsAndMemoryBlock)
{
    JsonElement element;
    element.withAttribute("name", juce::String(juce::CharPointer_UTF8("caf\xc3\xa9"))).withAttribute("pi", 3.25);
    const JsonDocument document{element};

    EXPECT_EQ(document.toString(true), R"({"name": "caf\u00e9", "pi": 3.25})");
    EXPECT_TRUE(document.toString(false).contains("\n"));

    const auto block = document.toMemoryBlock();
    // Because the escaped text is ASCII, its character count equals the byte size. The block holds
    // the multi-line form.
    EXPECT_EQ(block.getSize(), static_cast<size_t>(document.toString(false).length()));
    EXPECT_EQ(block.toString(), document.toString(false));
}

TEST(JsonDocumentDownload, ConvertMemoryBlockSortsOutTheThreeFailures)
{
    struct Case
    {
        juce::String body;
        juce::String message;
        std::vector<std::string> lines;
    };
    // Taken from the parser itself, so the expectation follows whatever message JUCE gives for
    // this text.
    const auto invalidMessage = JsonDocument{"unauthorized"}.getParseResult().getErrorMessage();
    // The zero-length and "Unauthorized" checks each return a fixed message and log one line with
    // the label inserted. Lower-case "unauthorized" does not match the check, so it fails as JSON
    // and logs the parser's message as a second line.
    const Case cases[] = {
        {"", "Download data is zero length", {"ERROR: crash download data is zero length"}},
        {"Unauthorized", "Download data is unauthorized", {"ERROR: crash download data is unathorized"}},
        {"unauthorized",
         "Document is invalid Json ~> " + invalidMessage,
         {"ERROR: crash document is invalid Json", invalidMessage.toStdString()}},
    };

    for (const auto& c : cases)
    {
        // Seeded so the test can show that no failure touches the document's existing content.
        JsonDocument document{R"({"previous": true})"};
        const juce::MemoryBlock block{c.body.toRawUTF8(), c.body.getNumBytesAsUTF8()};
        const LogCapture log;

        const auto result = JsonDocument::convertMemoryBlockToJson(block, document, "crash");

        EXPECT_EQ(result.getErrorMessage(), c.message) << c.body;
        EXPECT_EQ(log.lines, c.lines) << c.body;
        EXPECT_TRUE(document.getBoolAttribute("previous", false)) << c.body;
    }
}

TEST(JsonDocumentDownload, ValidBodyFillsTheDocument)
{
    const juce::String body = R"({"result": "Success"})";
    JsonDocument document;
    const LogCapture log;

    // Success logs nothing, whatever label is passed.
    EXPECT_TRUE(JsonDocument::convertMemoryBlockToJson({body.toRawUTF8(), body.getNumBytesAsUTF8()}, document, "reply")
                    .wasOk());
    EXPECT_TRUE(document.parsedCorrectly());
    EXPECT_EQ(document.getStringAttribute("result", {}), "Success");
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST(JsonDocumentParse, InputThatWouldTripJucesReaderFailsCleanly)
{
    // Builds the given number of nested empty arrays. 512 levels parse and 513 are rejected, which
    // brackets the depth limit.
    const auto deep = [](int levels)
    { return juce::String::repeatedString("[", levels) + juce::String::repeatedString("]", levels); };
    struct Case
    {
        juce::String text;
        bool parses;
    };
    // Covered cases: a bare minus sign; 64-bit extremes, which parse; values one past the limit or
    // with integer parts too big, which fail; long digit runs inside strings, which pass; an
    // exponent padded with zeros, which parses; exponents too large, which fail; a cut-off string
    // ending in a stray byte; valid UTF-8; and the depth edge.
    const Case cases[] = {
        {"[-", false},
        {"[- \t", false},
        {"[9223372036854775807]", true},
        {"[-9223372036854775807]", true},
        {"[9223372036854775808]", false},
        {"[-99999999999999999999]", false},
        {"[12345678901234567890.5]", false},
        {R"(["12345678901234567890123", '99999999999999999999999', "\"[-"])", true},
        {"[1.5e-000999999999]", true},
        {"[1.5e-99999999999999999999]", false},
        {"[2E+1000000000]", false},
        {juce::String::fromUTF8("[\"\xfd", 3), false},
        {juce::String::fromUTF8("{\"a\": \"caf\xc3\xa9\"}", 14), true},
        {deep(512), true},
        {deep(513), false},
    };

    for (const auto& c : cases)
    {
        // Each parse starts from a seeded document. Success replaces the seed and failure keeps
        // it, so hasAttribute("kept") must be the opposite of the parse result.
        JsonDocument document{R"({"kept": 1})"};
        EXPECT_EQ(document.parse(c.text).wasOk(), c.parses) << c.text.substring(0, 40);
        EXPECT_EQ(document.hasAttribute("kept"), !c.parses) << c.text.substring(0, 40);
    }
}

TEST(JsonElementGetters, IntegerGettersNeverOverflow)
{
    // Integer getters clamp instead of wrapping: 1e300 gives INT_MAX and -1e300 gives INT_MIN.
    const auto element =
        parsed(R"({"huge": 1e300, "tiny": -1e300, "minText": "-2147483648", "min64Text": "-9223372036854775808",
                   "big": 5000000000, "frac": -2.9})");

    EXPECT_EQ(element.getIntAttribute("huge", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(element.getIntAttribute("tiny", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(element.getInt64Attribute("huge", 0), std::numeric_limits<juce::int64>::max());
    // The texts "-2147483648" and "-9223372036854775808" read exactly as the minimums. -2.9
    // truncates toward zero to -2.
    EXPECT_EQ(element.getIntAttribute("minText", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(element.getInt64Attribute("min64Text", 0), std::numeric_limits<juce::int64>::min());
    EXPECT_EQ(element.getIntAttribute("frac", 0), -2);
    EXPECT_EQ(element.getInt64Attribute("big", 0), 5000000000LL);
}

TEST(JsonElementGetters, DoubleGettersReadLongExponentsFromText)
{
    // An exponent far too large in text gives infinity and one far too small gives 0; "2.5e3"
    // reads as 2500.
    const auto element = parsed(R"({"up": "2e99999999999", "down": "2E-99999999999", "plain": "2.5e3"})");

    EXPECT_EQ(element.getDoubleAttribute("up", 0.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(element.getDoubleAttribute("down", 1.0), 0.0);
    EXPECT_EQ(element.getFloatAttribute("plain", 0.0f), 2500.0f);
}
