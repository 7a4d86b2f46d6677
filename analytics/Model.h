#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace vendrosil
{

/** Binds one property of one tree to a change function.

    Only changes of the bound tree's own property are reported; a descendant's property of the same
    name is ignored. The registration ends with the object.
*/
template<typename T>
class ValueTreeProperty : private juce::ValueTree::Listener
{
public:
    ValueTreeProperty(const juce::ValueTree& treeToUse, const juce::Identifier& propertyId)
        : tree(treeToUse), identifier(propertyId)
    {
        tree.addListener(this);
    }

    ~ValueTreeProperty() override { tree.removeListener(this); }

    ValueTreeProperty(const ValueTreeProperty&) = delete;
    ValueTreeProperty& operator=(const ValueTreeProperty&) = delete;

    T get() const { return juce::VariantConverter<T>::fromVar(tree.getProperty(identifier)); }
    /** A value whose var form is void or undefined removes the property: written to XML it would come
        back as the text "undefined", which is a different value. */
    void set(const T& newValue)
    {
        const auto converted = juce::VariantConverter<T>::toVar(newValue);

        if (converted.isVoid() || converted.isUndefined())
            tree.removeProperty(identifier, nullptr);
        else
            tree.setProperty(identifier, converted, nullptr);
    }

    juce::var getRaw() const { return tree.getProperty(identifier); }
    const juce::ValueTree& getTree() const noexcept { return tree; }
    const juce::Identifier& getIdentifier() const noexcept { return identifier; }

    std::function<void()> onChange;

private:
    void valueTreePropertyChanged(juce::ValueTree& changedTree, const juce::Identifier& property) override
    {
        if (changedTree != tree || property != identifier)
            return;

        // A copy, so the function may replace itself while it runs.
        if (auto callback = onChange)
            callback();
    }

    juce::ValueTree tree;
    juce::Identifier identifier;
};

namespace analytics
{

/** The user's answer to whether usage data may be sent.

    A cheap handle on the shared "Analytics" tree: copies see the same consent but each keeps its own
    listeners, and a copy outlives the model it was made from.
*/
class Model
{
public:
    enum Consent : int
    {
        unanswered = 0,
        given = 1,
        refused = 2
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** Receives the copy on which the listener is registered. */
        virtual void consentChanged(Model& model) = 0;
    };

    explicit Model(const juce::ValueTree& tree);
    Model(const Model& other);
    Model(Model&& other);
    Model& operator=(const Model&) = delete;
    Model& operator=(Model&&) = delete;
    ~Model();

    void addListener(Listener& listener) const;
    void removeListener(Listener& listener) const;

    /** Always refused when the application runs with "--bypass-analytics". */
    Consent getConsent() const;
    void setConsent(Consent newConsent);

    /** Writes the consent file; a failed write leaves the old file and is not reported. */
    void writeTo(const juce::File& file) const;
    /** Reads a consent file written by writeTo; a missing or unreadable file changes nothing. */
    void readFrom(const juce::File& file);

    const juce::ValueTree& getTree() const noexcept { return root; }

private:
    void notifyListeners();

    juce::ValueTree root;
    ValueTreeProperty<Consent> consent;
    mutable juce::ListenerList<Listener> listeners;
};

/** Copies source's children (merged by type) and properties into target, keeping target's extra children. */
void shallowCopy(const juce::ValueTree& source, juce::ValueTree& target);

} // namespace analytics
} // namespace vendrosil

template<>
struct juce::VariantConverter<vendrosil::analytics::Model::Consent>
{
    static vendrosil::analytics::Model::Consent fromVar(const juce::var& value);
    static juce::var toVar(vendrosil::analytics::Model::Consent consent);
};
