#include "analytics/Model.h"

#include "analytics/UserFile.h"

#include <cstring>
#include <string>

namespace vendrosil::analytics
{

namespace
{
const juce::Identifier userPreferencesType{"UserPreferences"};
const juce::Identifier consentProperty{"userConsentsToAnalytics"};

/** JUCE's XML reader never returns from a processing instruction inside an element that text
    follows. The consent file holds none past its declaration, so such a file counts as not XML. */
bool hasProcessingInstructionInContent(const juce::String& text)
{
    auto body = text.trimStart();

    if (body.startsWith("<?"))
        body = body.fromFirstOccurrenceOf("?>", false, false);

    return body.contains("<?");
}

/** JUCE's XML reader recurses once per level of elements, so a file nested deeply enough
    overflows the host's stack. The consent file has two levels. */
constexpr int maximumXmlDepth = 32;

bool isNestedDeeperThan(const juce::String& text, int maximumDepth)
{
    // Markup is ASCII, so the UTF-8 bytes serve.
    const std::string bytes = text.toStdString();
    const auto size = bytes.size();
    int depth = 0;

    const auto skipPast = [&bytes](size_t from, const char* end)
    {
        const auto found = bytes.find(end, from);
        return found == std::string::npos ? bytes.size() : found + std::strlen(end);
    };

    for (auto i = bytes.find('<'); i < size; i = bytes.find('<', i))
    {
        if (bytes.compare(i, 4, "<!--") == 0)
            i = skipPast(i + 4, "-->");
        else if (bytes.compare(i, 9, "<![CDATA[") == 0)
            i = skipPast(i + 9, "]]>");
        else if (bytes.compare(i, 2, "<?") == 0)
            i = skipPast(i + 2, "?>");
        else if (bytes.compare(i, 2, "<!") == 0)
            i = skipPast(i + 2, ">");
        else if (bytes.compare(i, 2, "</") == 0)
        {
            --depth;
            i = skipPast(i + 2, ">");
        }
        else
        {
            // An opening tag; attribute values may hold '>' and '/'.
            char quote = 0, previous = 0;
            auto end = i + 1;

            for (; end < size; ++end)
            {
                const auto c = bytes[end];

                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;

                previous = c;
            }

            if (previous != '/' && ++depth > maximumDepth)
                return true;

            i = end + 1;
        }
    }

    return false;
}
} // namespace

Model::Model(const juce::ValueTree& tree)
    : root(tree), consent(root.getOrCreateChildWithName(userPreferencesType, nullptr), consentProperty)
{
    consent.onChange = [this] { notifyListeners(); };
}

Model::Model(const Model& other) : Model(other.root) {}

Model::Model(Model&& other) : Model(other.root) {}

Model::~Model() = default;

void Model::addListener(Listener& listener) const { listeners.add(&listener); }

void Model::removeListener(Listener& listener) const { listeners.remove(&listener); }

Model::Consent Model::getConsent() const
{
    // Only a stand-alone JUCE application has arguments; inside a host the list is empty.
    if (juce::JUCEApplicationBase::getCommandLineParameterArray().contains("--bypass-analytics"))
        return refused;

    return consent.get();
}

void Model::setConsent(Consent newConsent) { consent.set(newConsent); }

void Model::writeTo(const juce::File& file) const
{
    // The consent is best effort: a failed write keeps the previous file.
    file.replaceWithText(root.toXmlString(), false, false, "\r\n");
}

void Model::readFrom(const juce::File& file)
{
    // A file refused for its kind or size (a folder among them) reads as one that cannot be read: as
    // no XML.
    const auto content = readUserFile(file, userFileLimits::consent);

    if (content.outcome == UserFileContent::Outcome::missing)
        return;

    const auto before = getConsent();
    const auto text = content.wasRead() ? content.asText() : juce::String();
    const auto parsed = hasProcessingInstructionInContent(text) || isNestedDeeperThan(text, maximumXmlDepth)
                            ? juce::ValueTree()
                            : juce::ValueTree::fromXml(text);
    shallowCopy(parsed, root);

    // The tree has told every copy already; the copy that read the file hears of it once more.
    if (getConsent() != before)
        if (auto callback = consent.onChange)
            callback();
}

void Model::notifyListeners()
{
    listeners.call([this](Listener& listener) { listener.consentChanged(*this); });
}

void shallowCopy(const juce::ValueTree& source, juce::ValueTree& target)
{
    for (const auto& child : source)
    {
        auto targetChild = target.getOrCreateChildWithName(child.getType(), nullptr);
        shallowCopy(child, targetChild);
    }

    target.copyPropertiesFrom(source, nullptr);
}

} // namespace vendrosil::analytics

using vendrosil::analytics::Model;

Model::Consent juce::VariantConverter<Model::Consent>::fromVar(const juce::var& value)
{
    if (value.isVoid() || value.isUndefined())
        return Model::unanswered;

    return static_cast<bool>(value) ? Model::given : Model::refused;
}

juce::var juce::VariantConverter<Model::Consent>::toVar(Model::Consent consent)
{
    switch (consent)
    {
    case Model::refused:
        return false;
    case Model::given:
        return true;
    case Model::unanswered:
        return juce::var::undefined();
    }

    return {};
}
