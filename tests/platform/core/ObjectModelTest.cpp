// Objects, transforms, lookups, tags, copying and messages by name.
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "support/EngineFixture.h"
#include "support/VectorExpect.h"
#include "platform/core/Script.h"

namespace iron {
namespace {

using testing::ExpectNear;

class ObjectModelTest : public testing::EngineTest {};

TEST_F(ObjectModelTest, ChildFollowsParentPoseAndScale) {
  Transform* parent = scene().CreateGameObject("p")->transform();
  Transform* child = scene().CreateGameObject("c", parent)->transform();
  child->SetLocalPosition({0, 0, 1});
  parent->SetPosition({10, 0, 0});
  parent->SetRotation(Quaternion::Euler(0, 90, 0));
  parent->SetLocalScale({2, 2, 2});
  // The child's local (0, 0, 1) is scaled by 2 to (0, 0, 2), turned 90 degrees about y to (2, 0,
  // 0), then moved by (10, 0, 0) to give (12, 0, 0).
  ExpectNear(child->Position(), {12, 0, 0});
  ExpectNear(child->Forward(), {1, 0, 0});
  ExpectNear(child->LossyScale(), {2, 2, 2});
  // The inverse undoes those steps backwards: 12 less 10 leaves 2 along x, turning back puts it on
  // z, and halving gives 1.
  ExpectNear(parent->InverseTransformPoint(child->Position()), {0, 0, 1});
}

TEST_F(ObjectModelTest, SetParentKeepsWorldPoseOrLocalValues) {
  Transform* parent = scene().CreateGameObject("p")->transform();
  parent->SetPosition({5, 0, 0});
  parent->SetRotation(Quaternion::Euler(0, 90, 0));
  Transform* a = scene().CreateGameObject("a")->transform();
  Transform* b = scene().CreateGameObject("b")->transform();
  a->SetPosition({1, 2, 3});
  b->SetPosition({1, 2, 3});
  // With true the world pose is kept and the local values are worked out anew. With false the
  // numbers stay as they are and are read as local to the new parent, so that object moves in the
  // world.
  a->SetParent(parent, true);
  b->SetParent(parent, false);
  ExpectNear(a->Position(), {1, 2, 3});
  ExpectNear(b->LocalPosition(), {1, 2, 3});
  // The turn takes x to -z and z to x, so (1, 2, 3) becomes (3, 2, -1), and the parent's position
  // brings it to (8, 2, -1).
  ExpectNear(b->Position(), parent->TransformPoint({1, 2, 3}));
  EXPECT_EQ(parent->ChildCount(), 2);
  // Children are kept in the order they were attached, so "b" is at index 1.
  EXPECT_EQ(parent->GetChild(1), b);
  EXPECT_EQ(parent->Find("a"), a);
}

// A follower (the physics) clears the changed flag of what it caught up with; any move after
// that, however the moves above and below it came and in whatever order, raises the flag
// again and shows in the world pose.
TEST_F(ObjectModelTest, EveryMoveAfterACatchUpRaisesTheChangedFlagAgain) {
  Transform* root = scene().CreateGameObject("root")->transform();
  Transform* mid = scene().CreateGameObject("mid", root)->transform();
  Transform* leaf = scene().CreateGameObject("leaf", mid)->transform();
  leaf->SetLocalPosition({0, 0, 1});
  root->SetPosition({1, 0, 0});  // marks the whole tree moved
  leaf->ClearChanged();          // caught up with without its pose being read
  // The tree was already marked as moved and no pose has been read since. The flag must be raised
  // again all the same, or a follower would miss this second move.
  root->SetPosition({2, 0, 0});
  EXPECT_TRUE(leaf->HasChanged()) << "a second move above a tree already marked";
  mid->SetLocalPosition({0, 1, 0});
  leaf->ClearChanged();
  mid->ClearChanged();
  // Only the middle transform is touched, and its own flag and that of the leaf below it must both
  // go up.
  mid->SetLocalRotation(Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(leaf->HasChanged());
  EXPECT_TRUE(mid->HasChanged());
  // Root gives (2, 0, 0), mid adds (0, 1, 0), and the leaf's (0, 0, 1) turned 90 degrees about y
  // adds (1, 0, 0), which makes (3, 1, 0).
  ExpectNear(leaf->Position(), Vector3(3, 1, 0));
  leaf->ClearChanged();
  // The root already stands at this position, so setting a value equal to the old one counts as a
  // move too.
  root->SetPosition({2, 0, 0});
  EXPECT_TRUE(leaf->HasChanged()) << "moved after its pose was read";
}

TEST_F(ObjectModelTest, SetParentRefusesACycle) {
  Transform* a = scene().CreateGameObject("a")->transform();
  Transform* b = scene().CreateGameObject("b", a)->transform();
  // "b" already hangs below "a", so this would close a loop. The call is refused with a log line,
  // and "a" keeps its place without a parent.
  a->SetParent(b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_TRUE(log.Contains("child of itself"));
}

TEST_F(ObjectModelTest, SiblingOrderMovesOneChildWhateverItHoldsItself) {
  Transform* parent = scene().CreateGameObject("parent")->transform();
  std::vector<Transform*> kids;
  for (const char* name : {"a", "b", "c"}) kids.push_back(scene().CreateGameObject(name, parent)->transform());
  scene().CreateGameObject("grandchild", kids[0]);  // a child of its own must not count
  // Takes a, b, c to b, c, a: the others close up and keep their own order.
  kids[0]->SetAsLastSibling();
  EXPECT_EQ(parent->Children(), (std::vector<Transform*>{kids[1], kids[2], kids[0]}));
  EXPECT_EQ(kids[0]->GetSiblingIndex(), 2);
  kids[0]->SetAsFirstSibling();
  EXPECT_EQ(parent->Children(), kids);
  // An index past the end is cut to the last place, so 99 becomes 2 and the order is a, c, b.
  kids[1]->SetSiblingIndex(99);
  EXPECT_EQ(parent->GetChild(2), kids[1]);
}

TEST_F(ObjectModelTest, RotateAroundAndLookAt) {
  Transform* t = scene().CreateGameObject("t")->transform();
  t->SetPosition({1, 0, 0});
  // A quarter turn about the up axis carries +x to -z, the same sense of rotation as Euler(0, 90,
  // 0) taking +z to +x.
  t->RotateAround(Vector3::zero(), Vector3::up(), 90);
  ExpectNear(t->Position(), {0, 0, -1});
  // Seen from (0, 0, -1) the target lies straight along +z, so forward becomes (0, 0, 1). The
  // quarter turn that follows swings it to +x.
  t->LookAt(Vector3{0, 0, 5});
  ExpectNear(t->Forward(), {0, 0, 1});
  t->Rotate({0, 90, 0});
  ExpectNear(t->Forward(), {1, 0, 0});
  ExpectNear(t->EulerAngles(), {0, 90, 0}, 1e-3f);
}

TEST_F(ObjectModelTest, ComponentLookupsSearchDepthFirstWithInactiveOnRequest) {
  struct Marker : Script {
    int id = 0;
  };
  GameObject* root = scene().CreateGameObject("root");
  GameObject* a = scene().CreateGameObject("a", root->transform());
  GameObject* a1 = scene().CreateGameObject("a1", a->transform());
  GameObject* b = scene().CreateGameObject("b", root->transform());
  a1->AddComponent<Marker>()->id = 1;
  b->AddComponent<Marker>()->id = 2;
  EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
  // The whole branch under "a" is searched before its sibling "b", so the deeper marker 1 wins. A
  // search level by level would have returned 2.
  EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 1);
  // Switching "a" off hides "a1" as well, though its own flag is untouched. Passing true to the
  // search below brings it back, hence two results.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 2);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
  // The search upwards begins with the object itself, so it returns its own Transform and not its
  // parent's.
  EXPECT_EQ(a1->GetComponentInParent<Transform>(), a1->transform());
}

TEST_F(ObjectModelTest, TagSearchFollowsTagChangesActivationAndDestruction) {
  GameObject* e1 = scene().CreateGameObject("e1");
  GameObject* e2 = scene().CreateGameObject("e2");
  GameObject* other = scene().CreateGameObject("other");
  // "e2" is tagged first, yet the result lists "e1" first: the order follows creation, not
  // tagging.
  e2->SetTag("Enemy");
  e1->SetTag("Enemy");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{e1, e2}));
  e1->SetActive(false);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{e2}));
  other->SetTag("Enemy");
  // Changing a tag takes the object off its old list. With "e1" inactive and "e2" now a Player,
  // only "other" is left as an Enemy.
  e2->SetTag("Player");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{other}));
  EXPECT_EQ(GameObject::FindWithTag("Player"), e2);
  DestroyImmediate(other);
  // "e1" still carries the tag but is inactive, so the destruction of "other" leaves nothing to
  // find.
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Enemy").empty());
  EXPECT_EQ(GameObject::FindWithTag("Nobody"), nullptr);
}

TEST_F(ObjectModelTest, FindSeesOnlyActiveObjectsAndNeverTemplates) {
  // The template shares its name with the live object made below, so a search that saw templates
  // would return something here.
  scene().CreateTemplate("thing");
  EXPECT_EQ(GameObject::Find("thing"), nullptr);
  GameObject* live = scene().CreateGameObject("thing");
  EXPECT_EQ(GameObject::Find("thing"), live);
  live->SetActive(false);
  EXPECT_EQ(GameObject::Find("thing"), nullptr);
}

// Carries the shapes of reference that a copy has to treat: one to a component, one to an object,
// and a vector of them. The awakes counter is a field like the others and is copied too, so a copy
// starts from its source's count.
struct Holder : Script {
  Ref<Transform> inner;
  Ref<GameObject> outer;
  std::vector<Ref<Transform>> list;
  int awakes = 0;
  void Awake() override { ++awakes; }
};

TEST_F(ObjectModelTest, InstantiateRedirectsInnerReferencesAndKeepsOuterOnes) {
  GameObject* outside = scene().CreateGameObject("outside");
  GameObject* tmpl = scene().CreateTemplate("ship");
  GameObject* gun = scene().CreateTemplate("gun", tmpl->transform());
  gun->transform()->SetLocalPosition({0, 1, 0});
  auto* holder = tmpl->AddComponent<Holder>();
  // One reference points inside the tree to be copied and one outside it, and the list holds one
  // of each. The copy must point at its own gun but share the outside object.
  holder->inner = gun->transform();
  holder->outer = outside;
  holder->list = {gun->transform(), outside->transform()};
  tmpl->SetTag("SpaceShip");
  // Adding a script to a template does not awaken it.
  EXPECT_EQ(holder->awakes, 0);

  GameObject* copy = Instantiate(tmpl, {10, 0, 0}, Quaternion::identity());
  auto* copied = copy->GetComponent<Holder>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->awakes, 1);
  EXPECT_EQ(copied->inner.get(), copy->transform()->GetChild(0));
  EXPECT_NE(copied->inner.get(), gun->transform());
  EXPECT_EQ(copied->outer.get(), outside);
  EXPECT_EQ(copied->list[0].get(), copy->transform()->GetChild(0));
  EXPECT_EQ(copied->list[1].get(), outside->transform());
  // The copy stands at (10, 0, 0) and its gun keeps the local (0, 1, 0), which gives (10, 1, 0).
  ExpectNear(copied->inner->Position(), {10, 1, 0});
  // The template has the same tag, but tag searches return only the copy.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("SpaceShip"), (std::vector<GameObject*>{copy}));
  EXPECT_FALSE(copy->IsTemplate());
}

TEST_F(ObjectModelTest, InstantiateKeepsTheTemplatesActiveFlag) {
  GameObject* tmpl = scene().CreateTemplate("pickup");
  // The inactive flag is copied along, so the copy's Awake waits until the copy itself is switched
  // on. The template's own counter stays at 0 throughout.
  tmpl->SetActive(false);
  auto* holder = tmpl->AddComponent<Holder>();
  GameObject* copy = Instantiate(tmpl);
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(copy->GetComponent<Holder>()->awakes, 0);
  copy->SetActive(true);
  EXPECT_EQ(copy->GetComponent<Holder>()->awakes, 1);
  EXPECT_EQ(holder->awakes, 0);
}

TEST_F(ObjectModelTest, InstantiateOfAComponentReturnsTheCopyOfThatComponent) {
  GameObject* tmpl = scene().CreateTemplate("pair");
  auto* first = tmpl->AddComponent<Holder>();
  auto* second = tmpl->AddComponent<Holder>();
  second->awakes = 40;
  first->awakes = 10;
  // The whole object is copied, both Holders with it, and the pointer returned is the counterpart
  // of the one passed in. The counts tell them apart: 41 means the second, 11 would mean the
  // first.
  Holder* copy = Instantiate(second, {1, 2, 3}, Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, second);
  EXPECT_EQ(copy->awakes, 41);  // copied from the second, then awoken
  EXPECT_EQ(copy->gameObject()->GetComponents<Holder>()[1], copy);
  ExpectNear(copy->transform()->Position(), {1, 2, 3});
}

// A script that can be called by name. The string in the method table is the key a message is
// matched against, so it has to equal the text passed to SendMessage, letter for letter.
class Receiver : public Script {
 public:
  float received = -1;
  int calls = 0;
  std::string text;
  void RecieveDamage(float amount) {
    received = amount;
    ++calls;
  }
  void Named(std::string s) { text = std::move(s); }
  void Deactivate() { gameObject()->SetActive(false); }
  const MethodTable& Methods() const override {
    // Built on the first call and shared by all instances. It must be static because a reference
    // to it is returned and has to outlive the call.
    static const MethodTable table{{Method<&Receiver::RecieveDamage>("RecieveDamage"),
                                    Method<&Receiver::Named>("Named"),
                                    Method<&Receiver::Deactivate>("Deactivate")}};
    return table;
  }
};

// Lists no methods by name, so a message has to pass over it and go on to the other scripts of the
// object.
class Bystander : public Script {};

TEST_F(ObjectModelTest, SendMessageReachesDisabledScriptsAndConvertsIntToFloat) {
  GameObject* go = scene().CreateGameObject("target");
  go->AddComponent<Bystander>();
  auto* r = go->AddComponent<Receiver>();
  r->SetEnabled(false);
  // The handler takes a float, so the int 25 arrives as 25.0. The script is disabled at this point
  // and still gets the message.
  go->SendMessage("RecieveDamage", 25);
  EXPECT_FLOAT_EQ(r->received, 25.0f);
  go->SendMessage("RecieveDamage", 2.5f);
  EXPECT_FLOAT_EQ(r->received, 2.5f);
  go->SendMessage("Named", std::string("hello"));
  EXPECT_EQ(r->text, "hello");
}

TEST_F(ObjectModelTest, SendMessageToNoReceiverIsIgnoredUnlessRequired) {
  GameObject* go = scene().CreateGameObject("plain");
  go->AddComponent<Bystander>();
  // No script here has a method of this name. By default that goes without an error; only
  // RequireReceiver turns it into a log line.
  go->SendMessage("ApplyDamage", 3.0f);
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
  go->SendMessage("ApplyDamage", 3.0f, SendMessageOptions::RequireReceiver);
  EXPECT_TRUE(log.Contains("SendMessage ApplyDamage has no receiver on 'plain'"));
}

TEST_F(ObjectModelTest, SendMessageSkipsInactiveObjectsAndReceiversDeactivatedMidway) {
  GameObject* go = scene().CreateGameObject("t");
  auto* first = go->AddComponent<Receiver>();
  auto* second = go->AddComponent<Receiver>();
  // The first receiver to answer switches the whole object off while the second one's turn is
  // still to come.
  go->SendMessage("Deactivate");
  EXPECT_FALSE(go->ActiveSelf());
  // The object is inactive by now, so neither receiver counts a call.
  go->SendMessage("RecieveDamage", 1);
  EXPECT_EQ(first->calls + second->calls, 0);
}

TEST_F(ObjectModelTest, SendMessageWithAnArgumentThatDoesNotFitIsLogged) {
  GameObject* go = scene().CreateGameObject("t");
  auto* r = go->AddComponent<Receiver>();
  // A string cannot become a float, so the handler is not entered at all and a line is logged
  // instead.
  go->SendMessage("RecieveDamage", std::string("lots"));
  EXPECT_EQ(r->calls, 0);
  EXPECT_TRUE(log.Contains("the argument does not fit"));
}

// A class that redefines one of its base's methods and adds one of its own: its own answer
// wins, the base's others still answer, and the base class itself is unchanged.
class LoudReceiver : public Receiver {
 public:
  int shouts = 0;
  void Shout() { ++shouts; }
  // Listed under the name "RecieveDamage" although the method is called something else. The factor
  // of 10 shows which handler answered: a message of 2 leaves 20 here and 2 on a plain Receiver.
  void LoudDamage(float amount) { received = amount * 10; }
  const MethodTable& Methods() const override {
    // The second part points to the base's table, which answers for names not listed here. The
    // call is qualified with Receiver:: on purpose of dispatch: an unqualified one would come back
    // into this function while its static is still being set up. The address stays valid because
    // the base's table is static as well.
    static const MethodTable table{{Method<&LoudReceiver::LoudDamage>("RecieveDamage"),
                                    Method<&LoudReceiver::Shout>("Shout")},
                                   &Receiver::Methods()};
    return table;
  }
};

TEST_F(ObjectModelTest, SendMessageFindsARedefinedMethodFirstAndInheritedOnes) {
  GameObject* go = scene().CreateGameObject("t");
  auto* loud = go->AddComponent<LoudReceiver>();
  auto* plain = go->AddComponent<Receiver>();
  go->SendMessage("RecieveDamage", 2);
  EXPECT_FLOAT_EQ(loud->received, 20.0f);
  EXPECT_FLOAT_EQ(plain->received, 2.0f);
  go->SendMessage("Named", std::string("both"));
  EXPECT_EQ(loud->text, "both");
  EXPECT_EQ(plain->text, "both");
  go->SendMessage("Shout");
  EXPECT_EQ(loud->shouts, 1);
}

// Receivers come and go while a message is delivered: one destroyed by an earlier handler is
// not called; one a handler adds joins the end of the list and hears the same message.
class Victim : public Receiver {
 public:
  // Static, so it can be read after the instance is destroyed. It also carries over between runs
  // and has to be reset before use.
  static inline int heard = 0;
  void Hear(float) { ++heard; }
  const MethodTable& Methods() const override {
    static const MethodTable table{{Method<&Victim::Hear>("RecieveDamage")}};
    return table;
  }
};

class Destroyer : public Script {
 public:
  Ref<Victim> victim;
  void RecieveDamage(float) {
    // On a second message the reference is already null, and the check skips the destruction.
    if (Victim* v = victim.get()) DestroyImmediate(v);
    // Adds a receiver only when none is there, so repeated messages do not pile up more of them.
    if (gameObject()->GetComponent<Receiver>() == nullptr) gameObject()->AddComponent<Receiver>();
  }
  const MethodTable& Methods() const override {
    static const MethodTable table{{Method<&Destroyer::RecieveDamage>("RecieveDamage")}};
    return table;
  }
};

TEST_F(ObjectModelTest, SendMessageFollowsReceiversDestroyedAndAddedByAHandler) {
  Victim::heard = 0;
  GameObject* go = scene().CreateGameObject("t");
  go->AddComponent<Bystander>();
  auto* destroyer = go->AddComponent<Destroyer>();
  // Added after the destroyer, so its turn comes later and it is gone before the message reaches
  // it.
  destroyer->victim = go->AddComponent<Victim>();
  go->SendMessage("RecieveDamage", 1);
  EXPECT_EQ(Victim::heard, 0);
  auto* added = go->GetComponent<Receiver>();
  ASSERT_NE(added, nullptr);
  // It was added while the message was being delivered and has already counted that same message.
  EXPECT_EQ(added->calls, 1);
  go->SendMessage("RecieveDamage", 1);
  EXPECT_EQ(added->calls, 2);
  EXPECT_EQ(Victim::heard, 0);
}

TEST_F(ObjectModelTest, SendMessageUpwardsVisitsEachAncestor) {
  GameObject* root = scene().CreateGameObject("root");
  GameObject* mid = scene().CreateGameObject("mid", root->transform());
  GameObject* leaf = scene().CreateGameObject("leaf", mid->transform());
  auto* atRoot = root->AddComponent<Receiver>();
  auto* atLeaf = leaf->AddComponent<Receiver>();
  // Begins with the leaf's own scripts and climbs from there. "mid" has no receiver, and that does
  // not stop the message from reaching the root.
  leaf->SendMessageUpwards("RecieveDamage", 4);
  EXPECT_EQ(atRoot->calls, 1);
  EXPECT_EQ(atLeaf->calls, 1);
}

TEST_F(ObjectModelTest, EventSkipsListenersWhoseOwnerWentAway) {
  Event<int> event;
  GameObject* a = scene().CreateGameObject("a");
  GameObject* b = scene().CreateGameObject("b");
  std::vector<std::string> heard;
  // Listeners run in the order they were added, so "b" goes inactive after the event has begun but
  // before its own listener's turn.
  event.AddListener(a, [&](int) {
    heard.push_back("a");
    b->SetActive(false);
  });
  event.AddListener(b, [&](int) { heard.push_back("b"); });
  // Has no owner, so no object going away can silence it. It records the event's value as "7".
  event.AddListener([&](int v) { heard.push_back(std::to_string(v)); });
  event.Invoke(7);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "7"}));
}

}  // namespace
}  // namespace iron
