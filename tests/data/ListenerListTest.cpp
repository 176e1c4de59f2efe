/*
 * Checks what a listener list does when its entries change while it is telling them. The listeners
 * append their names to one shared vector, so its content is the exact order of calls. A
 * listener's onCall hook changes the list from inside its own call, and the tests compare that
 * telling and the list left afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/ListenerList.h"
#include "data/ZnDataChangeListener.h"
#include "engine/base/RefPtr.h"

namespace {

// Reference counted, so the tests can see when the list takes and releases an entry.
class Named : public cw::Ref, public ZnDataChangeListener {
public:
    Named(std::string name, std::vector<std::string>* heard)
        : name_(std::move(name)), heard_(heard) {}
    void dataChangedHandle(int /*code*/) override {
        heard_->push_back(name_);
        // The name is recorded before the hook runs, so a listener that removes itself is still
        // heard once.
        if (onCall) {
            onCall();
        }
    }
    std::function<void()> onCall;

private:
    std::string name_;
    std::vector<std::string>* heard_;
};

using Heard = std::vector<std::string>;

TEST(ListenerList, ChangesDuringATellingCountFromTheNextOne) {
    Heard heard;
    auto a = cw::makeRef<Named>("a", &heard);
    auto b = cw::makeRef<Named>("b", &heard);
    auto c = cw::makeRef<Named>("c", &heard);
    auto d = cw::makeRef<Named>("d", &heard);
    ListenerList<ZnDataChangeListener> list;
    auto tell = [&] {
        heard.clear();
        list.forEach([](ZnDataChangeListener* l) { l->dataChangedHandle(0); });
        return heard;
    };
    const int refs = b->getReferenceCount();
    for (Named* n : {a.get(), b.get(), c.get()}) {
        list.add(n);
    }
    // A null entry is ignored: the next telling hears three names and has no null pointer to call
    // through.
    list.add(nullptr);
    EXPECT_EQ(b->getReferenceCount(), refs + 1);
    EXPECT_EQ(tell(), (Heard{"a", "b", "c"}));

    struct Case {
        const char* what;
        std::function<void()> duringA;
        Heard now;
        Heard next;
    };
    // The cases build on each other, since one list runs through them: a b c, then a c, a c d, a d
    // c and d c.
    const Case cases[] = {
        {"a later one removed", [&] { list.remove(b.get()); }, {"a", "c"}, {"a", "c"}},
        {"one added", [&] { list.add(d.get()); }, {"a", "c"}, {"a", "c", "d"}},
        {"removed and added again: a new entry at the end",
         [&] {
             list.remove(c.get());
             list.add(c.get());
         },
         {"a", "d"},
         {"a", "d", "c"}},
        {"itself removed", [&] { list.remove(a.get()); }, {"a", "d", "c"}, {"d", "c"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        a->onCall = k.duringA;
        EXPECT_EQ(tell(), k.now);
        // Without this reset the second telling would repeat the change.
        a->onCall = nullptr;
        EXPECT_EQ(tell(), k.next);
    }
    EXPECT_EQ(b->getReferenceCount(), refs);  // released when removed
    EXPECT_FALSE(list.remove(b.get()));
    EXPECT_EQ(list.size(), 2u);
}

TEST(ListenerList, ListenerReleasedByItsRemovalDuringATellingIsNotCalled) {
    Heard heard;
    ListenerList<ZnDataChangeListener> list;
    auto a = cw::makeRef<Named>("a", &heard);
    cw::RefPtr<Named> b = cw::makeRef<Named>("b", &heard);
    Named* rawB = b.get();
    list.add(a.get());
    list.add(rawB);
    // From here rawB is valid only while the list keeps its entry.
    b = nullptr;  // the list holds the last reference
    a->onCall = [&] { list.remove(rawB); };
    list.forEach([](ZnDataChangeListener* l) { l->dataChangedHandle(0); });
    EXPECT_EQ(heard, Heard{"a"});
    EXPECT_EQ(list.size(), 1u);
}

}  // namespace
