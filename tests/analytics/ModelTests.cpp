/*
 * Tests the analytics consent Model: how Consent converts to and from var, how a Model adds
 * UserPreferences to its ValueTree, and how copies share one tree but keep separate listener
 * lists. It also covers the exact bytes of analytics.xml through writeTo and readFrom,
 * shallowCopy's merge rules, the ValueTreeProperty binding, and where PluginModel keeps its
 * analytics state. RecordingListener writes into a shared log, and many tests sort it because the
 * order across different copies is not asserted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/Model.h"
#include "shell/PluginModel.h"

#include <string>
#include <vector>

using vendrosil::ValueTreeProperty;
using vendrosil::analytics::Model;
using Consent = Model::Consent;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// The property name used both in the tree and as the file's XML attribute.
const juce::Identifier consentId{"userConsentsToAnalytics"};

/** Records "<name>" on every call into a log shared by several listeners. */
struct RecordingListener : Model::Listener
{
    RecordingListener(std::vector<std::string>& sharedLog, std::string listenerName)
        : log(sharedLog), name(std::move(listenerName))
    {
    }

    void consentChanged(Model& model) override
    {
        log.push_back(name);
        lastConsent = model.getConsent();
        lastModel = &model;
    }

    std::vector<std::string>& log;
    std::string name;
    // Defaults that show when the listener was never called.
    Consent lastConsent = Model::unanswered;
    Model* lastModel = nullptr;
};

juce::ValueTree makeAnalyticsTree() { return juce::ValueTree{"Analytics"}; }

// Reads the raw var so tests can check its type, bool or text, separately from the converted
// Consent.
juce::var storedConsent(const Model& model)
{
    return model.getTree().getChildWithName("UserPreferences").getProperty(consentId);
}

struct TempDir
{
    TempDir() { dir.createDirectory(); }
    ~TempDir() { dir.deleteRecursively(); }
    juce::File file(const char* name) const { return dir.getChildFile(name); }
    // A fresh unused name, made a directory in the constructor and removed with its contents
    // afterwards.
    juce::File dir = juce::File::createTempFile("vesk-model-tests");
};

// Builds the exact bytes writeTo produces for a single child line: header, blank line, root, a
// two-space-indented line and CRLF endings throughout.
juce::String fileWith(const char* line4)
{
    return juce::String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Analytics>\r\n  ") + line4 +
           "\r\n</Analytics>\r\n";
}
} // namespace

//==============================================================================
TEST(ConsentConverter, ToVarAndFromVar)
{
    using Converter = juce::VariantConverter<Consent>;

    // given and refused become bools, unanswered becomes an undefined var, and a value outside the
    // enum becomes void.
    EXPECT_TRUE(Converter::toVar(Model::given).isBool());
    EXPECT_TRUE(static_cast<bool>(Converter::toVar(Model::given)));
    EXPECT_TRUE(Converter::toVar(Model::refused).isBool());
    EXPECT_FALSE(static_cast<bool>(Converter::toVar(Model::refused)));
    EXPECT_TRUE(Converter::toVar(Model::unanswered).isUndefined());
    EXPECT_TRUE(Converter::toVar(static_cast<Consent>(7)).isVoid());

    struct Case
    {
        juce::var value;
        Consent expected;
    };
    // Void and undefined both mean unanswered. Anything else follows var truthiness: "1", "true"
    // and "yes" give given, while "0", "no", "" and 0 give refused.
    const Case cases[] = {
        {juce::var(), Model::unanswered},
        {juce::var::undefined(), Model::unanswered},
        {true, Model::given},
        {"1", Model::given},
        {"true", Model::given},
        {"yes", Model::given},
        {false, Model::refused},
        {"0", Model::refused},
        {"no", Model::refused},
        {"", Model::refused},
        {0, Model::refused},
    };

    for (const auto& c : cases)
        EXPECT_EQ(Converter::fromVar(c.value), c.expected) << c.value.toString();
}

TEST(ConsentModel, ANewModelAddsUserPreferencesAndIsUnanswered)
{
    auto tree = makeAnalyticsTree();
    // The constructor adds UserPreferences only when it is missing, so a second Model on the same
    // tree adds nothing.
    const Model model{tree};

    ASSERT_EQ(tree.getNumChildren(), 1);
    EXPECT_EQ(tree.getChild(0).getType().toString(), "UserPreferences");
    EXPECT_EQ(model.getConsent(), Model::unanswered);

    const Model second{tree};
    EXPECT_EQ(tree.getNumChildren(), 1);
}

TEST(ConsentModel, SetConsentStoresTheVarFormAndUnansweredAsNoProperty)
{
    std::vector<std::string> log;
    RecordingListener listener{log, "l"};
    Model model{makeAnalyticsTree()};
    model.addListener(listener);

    // Setting the consent the model already has notifies no one.
    model.setConsent(Model::unanswered);
    EXPECT_THAT(log, IsEmpty());

    for (const auto consent : {Model::given, Model::refused, Model::unanswered})
    {
        model.setConsent(consent);
        EXPECT_EQ(model.getConsent(), consent);
    }

    // Three real changes give three calls. Unanswered is stored by removing the property, not by
    // writing a value.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(model.getTree().getChildWithName("UserPreferences").hasProperty(consentId));

    model.setConsent(Model::given);
    EXPECT_TRUE(storedConsent(model).isBool());
}

TEST(ConsentModel, CopiesShareTheConsentButNotTheListeners)
{
    std::vector<std::string> log;
    RecordingListener onA{log, "A"}, onB{log, "B"};
    Model a{makeAnalyticsTree()};
    a.addListener(onA);
    // A copy shares the tree, and addListener works on a const copy; each copy notifies only its
    // own listeners.
    const Model b{a};
    b.addListener(onB);

    a.setConsent(Model::given);
    EXPECT_EQ(b.getConsent(), Model::given);
    std::sort(log.begin(), log.end());
    EXPECT_THAT(log, ElementsAre("A", "B"));
    EXPECT_EQ(onB.lastModel, &b);
    EXPECT_EQ(onB.lastConsent, Model::given);

    log.clear();
    // Same value again: the tree does not change, so no listener is called.
    a.setConsent(Model::given);
    EXPECT_THAT(log, IsEmpty());
}

TEST(ConsentModel, ListenersAreCalledOnceEachLastAddedFirst)
{
    std::vector<std::string> log;
    RecordingListener first{log, "first"}, second{log, "second"};
    Model model{makeAnalyticsTree()};
    model.addListener(first);
    model.addListener(second);
    // Adding a listener twice is ignored and does not move it; calls run from the last added to
    // the first.
    model.addListener(first);

    model.setConsent(Model::refused);
    EXPECT_THAT(log, ElementsAre("second", "first"));

    log.clear();
    model.removeListener(second);
    model.setConsent(Model::given);
    EXPECT_THAT(log, ElementsAre("first"));
}

TEST(ConsentModel, ACopyOutlivesItsOriginal)
{
    std::vector<std::string> log;
    RecordingListener listener{log, "copy"};
    auto original = std::make_unique<Model>(makeAnalyticsTree());
    // The copy keeps the shared tree alive after the original is destroyed. A change made through
    // the original and another made through a temporary copy each reach the copy's listener once.
    const Model copy{*original};
    copy.addListener(listener);

    original->setConsent(Model::refused);
    original.reset();

    Model{copy}.setConsent(Model::given);
    EXPECT_EQ(copy.getConsent(), Model::given);
    EXPECT_THAT(log, ElementsAre("copy", "copy"));
}

TEST(ConsentModel, MovedFromModelKeepsItsListeners)
{
    std::vector<std::string> log;
    RecordingListener listener{log, "source"};
    Model source{makeAnalyticsTree()};
    source.addListener(listener);

    // The listener travels with the move, so the moved-to model notifies it.
    const Model moved{std::move(source)};
    moved.getConsent();
    Model{moved}.setConsent(Model::given);
    EXPECT_THAT(log, ElementsAre("source"));
}

//==============================================================================
TEST(ConsentFile, WritesTheExactBytesForEachConsent)
{
    struct Case
    {
        Consent consent;
        const char* line4;
    };
    // Unanswered writes the element with no attribute; the other two write "1" or "0".
    const Case cases[] = {
        {Model::given, R"(<UserPreferences userConsentsToAnalytics="1"/>)"},
        {Model::refused, R"(<UserPreferences userConsentsToAnalytics="0"/>)"},
        {Model::unanswered, "<UserPreferences/>"},
    };
    const TempDir temp;

    for (const auto& c : cases)
    {
        Model model{makeAnalyticsTree()};
        model.setConsent(c.consent);
        const auto file = temp.file("analytics.xml");
        model.writeTo(file);

        juce::MemoryBlock bytes;
        ASSERT_TRUE(file.loadFileAsData(bytes));
        EXPECT_EQ(bytes.toString(), fileWith(c.line4)) << c.line4;
    }
}

TEST(ConsentFile, RoundTripsThroughAnotherInstance)
{
    const TempDir temp;
    const auto file = temp.file("analytics.xml");

    for (const auto consent : {Model::given, Model::refused, Model::unanswered})
    {
        Model writer{makeAnalyticsTree()};
        writer.setConsent(consent);
        writer.writeTo(file);

        Model reader{makeAnalyticsTree()};
        // The reader is seeded with a different consent so that the read has to change it.
        reader.setConsent(consent == Model::given ? Model::refused : Model::given);
        reader.readFrom(file);
        EXPECT_EQ(reader.getConsent(), consent);
    }
}

TEST(ConsentFile, MissingOrNonXmlFileChangesNothing)
{
    const TempDir temp;
    const auto notXml = temp.file("analytics.xml");
    ASSERT_TRUE(notXml.replaceWithText("this is { not xml"));
    // JUCE's reader would never return from this one.
    const auto instructionInContent = temp.file("instruction.xml");
    ASSERT_TRUE(instructionInContent.replaceWithText(
        "<?xml version=\"1.0\"?><Analytics><UserPreferences userConsentsToAnalytics=\"0\"/><?pi x?>text</Analytics>"));

    // A missing file, non-XML text and a file with a processing instruction among its content must
    // all leave the consent, its bool type and the listeners untouched.
    for (const auto& file : {temp.file("missing.xml"), notXml, instructionInContent})
    {
        std::vector<std::string> log;
        RecordingListener listener{log, "l"};
        Model model{makeAnalyticsTree()};
        model.setConsent(Model::given);
        model.addListener(listener);

        model.readFrom(file);

        EXPECT_EQ(model.getConsent(), Model::given);
        EXPECT_TRUE(storedConsent(model).isBool());
        EXPECT_THAT(log, IsEmpty());
    }
}

// JUCE's XML reader recurses once per level: a consent file nested deeply enough would take the
// host's stack with it. Past a small depth the file reads as not XML; at a modest one it still reads.
TEST(ConsentFile, ADeeplyNestedFileReadsAsNotXml)
{
    struct Case
    {
        int extraLevels;
        Model::Consent expected;
    };

    // Ten extra levels still read, taking the file's refused; 40 and 5000 levels read as not XML,
    // so the seeded given stays.
    for (const auto& c : {Case{10, Model::refused}, Case{40, Model::given}, Case{5000, Model::given}})
    {
        SCOPED_TRACE(c.extraLevels);
        const TempDir temp;
        const auto file = temp.file("analytics.xml");
        // Attribute values and a comment must not count as levels.
        ASSERT_TRUE(file.replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Analytics>"
                                         "<UserPreferences userConsentsToAnalytics=\"0\" note=\"<b>/\"/><!-- <c> -->" +
                                         juce::String::repeatedString("<a x='>'>", c.extraLevels) +
                                         juce::String::repeatedString("</a>", c.extraLevels) + "</Analytics>"));

        Model model{makeAnalyticsTree()};
        model.setConsent(Model::given);
        model.readFrom(file);
        EXPECT_EQ(model.getConsent(), c.expected);
    }
}

TEST(ConsentFile, ReadingCopyHearsOfAChangeTwiceOthersOnce)
{
    struct Case
    {
        const char* name;
        Consent before;
        const char* line4;
        Consent after;
        std::vector<std::string> expectedCalls;
    };
    // A real change reaches the reading copy twice and the other copy once; removing the attribute
    // counts as a change to unanswered.
    const Case cases[] = {
        {"refused to given",
         Model::refused,
         R"(<UserPreferences userConsentsToAnalytics="1"/>)",
         Model::given,
         {"other", "reader", "reader"}},
        // The value is the same but its type changes, so the tree notifies; readFrom adds nothing.
        {"bool to text",
         Model::given,
         R"(<UserPreferences userConsentsToAnalytics="1"/>)",
         Model::given,
         {"other", "reader"}},
        {"attribute removed", Model::given, "<UserPreferences/>", Model::unanswered, {"other", "reader", "reader"}},
    };
    const TempDir temp;
    const auto file = temp.file("analytics.xml");

    for (const auto& c : cases)
    {
        // nullptr as the line ending writes the text unchanged, keeping fileWith's CRLFs.
        ASSERT_TRUE(file.replaceWithText(fileWith(c.line4), false, false, nullptr));
        std::vector<std::string> log;
        RecordingListener onReader{log, "reader"}, onOther{log, "other"};
        Model reader{makeAnalyticsTree()};
        reader.setConsent(c.before);
        // Copied before any listener is added, so each copy holds only its own listener.
        const Model other{reader};
        reader.addListener(onReader);
        other.addListener(onOther);

        reader.readFrom(file);

        EXPECT_EQ(reader.getConsent(), c.after) << c.name;
        EXPECT_EQ(other.getConsent(), c.after) << c.name;
        std::sort(log.begin(), log.end());
        auto expected = c.expectedCalls;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(log, expected) << c.name;

        log.clear();
        // After the first read the tree already matches the file, type included, so a second read
        // notifies no one.
        reader.readFrom(file);
        EXPECT_THAT(log, IsEmpty()) << c.name << ": a second read of the same file";
    }
}

TEST(ConsentFile, RootElementNameIsIgnoredAndExtraContentIsKept)
{
    const TempDir temp;
    const auto file = temp.file("analytics.xml");
    // The root is named Other and UserPreferences carries an extra attribute next to a sibling
    // element; the consent is still read, and the extras survive the write under an Analytics
    // root.
    ASSERT_TRUE(file.replaceWithText("<Other><UserPreferences userConsentsToAnalytics=\"0\" extra=\"x\"/>"
                                     "<More a=\"b\"/></Other>"));

    Model model{makeAnalyticsTree()};
    model.setConsent(Model::given);
    model.readFrom(file);
    EXPECT_EQ(model.getConsent(), Model::refused);

    const auto out = temp.file("out.xml");
    model.writeTo(out);
    EXPECT_EQ(out.loadFileAsString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Analytics>\r\n"
                                      "  <UserPreferences userConsentsToAnalytics=\"0\" extra=\"x\"/>\r\n"
                                      "  <More a=\"b\"/>\r\n</Analytics>\r\n");
}

TEST(ConsentFile, ShallowCopyMergesChildrenByTypeAndKeepsTargetExtras)
{
    auto source = juce::ValueTree::fromXml("<S top=\"1\"><A x=\"1\" y=\"1\"/><A x=\"2\"/><B><C z=\"1\"/></B></S>");
    auto target = juce::ValueTree::fromXml("<T old=\"1\"><A y=\"0\" w=\"0\"/><Keep k=\"1\"/></T>");
    ASSERT_TRUE(source.isValid() && target.isValid());

    // The target keeps its type, but its properties are replaced by the source's, so "old" goes
    // and "top" arrives. Children merge by type: the source's two A elements collapse into the
    // target's one A, which ends with only the last one's properties (x="2"). B arrives with its
    // nested C, Keep stays, and the count is three.
    vendrosil::analytics::shallowCopy(source, target);

    EXPECT_EQ(target.getType().toString(), "T");
    EXPECT_EQ(target.getChildWithName("A").toXmlString(juce::XmlElement::TextFormat().singleLine().withoutHeader()),
              R"(<A x="2"/>)");
    EXPECT_EQ(target.getChildWithName("B").getChildWithName("C").getProperty("z"), juce::var("1"));
    EXPECT_TRUE(target.getChildWithName("Keep").isValid());
    EXPECT_FALSE(target.hasProperty("old"));
    EXPECT_EQ(target.getProperty("top"), juce::var("1"));
    EXPECT_EQ(target.getNumChildren(), 3);
}

//==============================================================================
TEST(ValueTreePropertyBinding, ReportsOnlyItsOwnTreesProperty)
{
    juce::ValueTree tree{"T"};
    juce::ValueTree child{"C"};
    tree.appendChild(child, nullptr);

    ValueTreeProperty<Consent> property{tree, consentId};
    int calls = 0;
    property.onChange = [&] { ++calls; };

    // A change on a child tree or to another property of the bound tree is ignored.
    child.setProperty(consentId, true, nullptr);
    tree.setProperty("other", true, nullptr);
    EXPECT_EQ(calls, 0);

    // A change through another handle to the same tree still counts, and get converts the stored
    // var.
    juce::ValueTree{tree}.setProperty(consentId, true, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(property.get(), Model::given);

    // set writes through to the tree and also fires onChange.
    property.set(Model::refused);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(static_cast<bool>(tree.getProperty(consentId)));
}

TEST(ValueTreePropertyBinding, ChangeFunctionMayReplaceItselfAndMayBeEmpty)
{
    juce::ValueTree tree{"T"};
    ValueTreeProperty<Consent> property{tree, consentId};
    property.set(Model::given);

    std::vector<std::string> calls;
    // The function may replace itself while running; the next change calls the replacement.
    property.onChange = [&]
    {
        calls.push_back("first");
        property.onChange = [&] { calls.push_back("second"); };
    };

    property.set(Model::refused);
    property.set(Model::given);
    EXPECT_THAT(calls, ElementsAre("first", "second"));

    // An empty function is allowed; the set must simply not call anything.
    property.onChange = nullptr;
    property.set(Model::refused);
}

TEST(ValueTreePropertyBinding, DestroyedBindingIsNoLongerCalled)
{
    juce::ValueTree tree{"T"};
    int calls = 0;
    {
        // Destroying the binding stops its callback, so a later change to the tree calls nothing.
        ValueTreeProperty<Consent> property{tree, consentId};
        property.onChange = [&] { ++calls; };
    }
    tree.setProperty(consentId, true, nullptr);
    EXPECT_EQ(calls, 0);
}

//==============================================================================
TEST(SuiteStateTree, AnalyticsModelLivesOnTheAnalyticsChild)
{
    veskPluginSuite::PluginModel pluginModel;

    std::vector<std::string> log;
    RecordingListener onEditor{log, "editor"}, onController{log, "controller"};
    // Each getAnalytics call returns a copy over the same Analytics child, so a change through one
    // copy reaches both listeners and the plug-in model.
    const auto editorCopy = pluginModel.getAnalytics();
    auto controllerCopy = pluginModel.getAnalytics();
    editorCopy.addListener(onEditor);
    controllerCopy.addListener(onController);

    controllerCopy.setConsent(Model::given);

    EXPECT_EQ(pluginModel.getAnalytics().getConsent(), Model::given);
    EXPECT_EQ(onEditor.lastModel, &editorCopy);
    std::sort(log.begin(), log.end());
    EXPECT_THAT(log, ElementsAre("controller", "editor"));

    // The saved state has the VeskPlugin root with Analytics as its only child, and the consent is
    // stored there as true.
    const auto state = pluginModel.copyState();
    EXPECT_EQ(state.getType().toString(), "VeskPlugin");
    EXPECT_EQ(state.getNumChildren(), 1);
    EXPECT_TRUE(static_cast<bool>(
        state.getChildWithName("Analytics").getChildWithName("UserPreferences").getProperty(consentId)));

    // Two instances do not share their consent.
    EXPECT_EQ(veskPluginSuite::PluginModel{}.getAnalytics().getConsent(), Model::unanswered);
}
