// After each step: which collider pairs touch or overlap a trigger, and the hooks that tell
// their objects (TriggerEnter, CollisionEnter, CollisionStay).

#include <algorithm>

#include "engine/physics/BulletWorld.h"

namespace Engine {

using namespace BulletBridge;

namespace {

struct Receivers {
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;
    std::shared_ptr<LifeToken> firstLife, secondLife;
    // Calls f for each receiver still alive (an earlier hook may have destroyed one at once).
    template <class F>
    void Each(F&& f) const {
        if (first && firstLife->alive) f(*first);
        if (second && secondLife->alive) f(*second);
    }
};

// A contact goes to the collider's object and, when it differs, to its body's object.
Receivers ReceiversOf(Collider& c) {
    Receivers r{&c.Object(), nullptr, c.Object().Life(), nullptr};
    if (RigidBody* b = c.AttachedRigidBody(); b && &b->Object() != r.first) {
        r.second = &b->Object();
        r.secondLife = r.second->Life();
    }
    return r;
}

// The first touching point of an exact pair test, with the child index of each side.
struct ExactTouch final : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    int index0 = -1, index1 = -1;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int index0_,
                             const btCollisionObjectWrapper*, int, int index1_) override {
        if (cp.getDistance() <= 0 && !touching) {
            touching = true;
            index0 = index0_;
            index1 = index1_;
        }
        return 0;
    }
};

}  // namespace

void PhysicsWorld::SendContacts() {
    const size_t count = MergeCompoundPairs(GatherTouching());
    auto& previous = _impl->previousContacts;
    auto& current = _impl->currentContacts;
    current.clear();
    for (size_t i = 0; i < count; ++i) current.push_back(_impl->touching[i].key);
    std::swap(previous, current);  // previous now holds this step's pairs, current the last step's
    for (size_t i = 0; i < count; ++i)
        DeliverContact(i, std::binary_search(current.begin(), current.end(), _impl->touching[i].key));
}

size_t PhysicsWorld::GatherTouching() {
    // Entries (and their point lists) are reused from step to step.
    auto& touching = _impl->touching;
    size_t count = 0;
    ForEachManifoldWithContacts(_impl->dispatcher, [&](btPersistentManifold* m, const btCollisionObject* oa,
                                                       const btCollisionObject* ob) {
        const int n = m->getNumContacts();
        if (IsTriggerObject(oa) || IsTriggerObject(ob)) return;
        const RigidBody* ra = BodyOf(oa);
        const RigidBody* rb = BodyOf(ob);
        // Reports need one body that the solver moves.
        if (!(ra && !ra->_isKinematic) && !(rb && !rb->_isKinematic)) return;
        Impl::Touching* entry = nullptr;
        bool flip = false;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (p.getDistance() > kContactOffset) continue;
            if (!entry) {
                Collider* ca = ColliderAt(oa, p.m_index0);
                Collider* cb = ColliderAt(ob, p.m_index1);
                if (!ca || !cb) break;
                flip = cb->_id < ca->_id;
                if (flip) std::swap(ca, cb);
                if (count == touching.size()) touching.emplace_back();
                entry = &touching[count++];
                entry->key = {ca->_id, cb->_id};
                entry->a = ca;
                entry->b = cb;
                entry->lifeA = ca->Life();
                entry->lifeB = cb->Life();
                entry->points.clear();
                entry->impulseOnA = Vector3{0};
            }
            // m_normalWorldOnB points from B toward A.
            const Vector3 normal = flip ? -FromBt(p.m_normalWorldOnB) : FromBt(p.m_normalWorldOnB);
            const Vector3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
            entry->points.push_back({point, normal, p.getDistance()});
            entry->impulseOnA += normal * p.getAppliedImpulse();
        }
    });
    return count;
}

size_t PhysicsWorld::MergeCompoundPairs(size_t count) {
    auto& touching = _impl->touching;
    std::sort(touching.begin(), touching.begin() + static_cast<std::ptrdiff_t>(count),
              [](const auto& x, const auto& y) { return x.key < y.key; });
    // A compound body meets another object through one manifold per child: one pair per collider pair.
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if (kept > 0 && touching[kept - 1].key == touching[i].key) {
            auto& into = touching[kept - 1];
            into.points.insert(into.points.end(), touching[i].points.begin(), touching[i].points.end());
            into.impulseOnA += touching[i].impulseOnA;
            continue;
        }
        if (kept != i) std::swap(touching[kept], touching[i]);
        ++kept;
    }
    return kept;
}

void PhysicsWorld::DeliverContact(size_t index, bool stay) {
    const Impl::Touching& t = _impl->touching[index];
    // Hooks may switch colliders off or destroy them at once; the life tokens tell.
    if (!t.lifeA->alive || !t.lifeB->alive) return;
    Collision& forA = _impl->forA;
    Collision& forB = _impl->forB;
    const RigidBody* bodyA = t.a->AttachedRigidBody();
    const RigidBody* bodyB = t.b->AttachedRigidBody();
    const Vector3 va = bodyA ? bodyA->Velocity() : Vector3{0};
    const Vector3 vb = bodyB ? bodyB->Velocity() : Vector3{0};
    forA._other = t.b;
    forA._contacts.assign(t.points.begin(), t.points.end());
    forA._relativeVelocity = va - vb;
    forA._impulse = t.impulseOnA;
    forB._other = t.a;
    forB._contacts.assign(t.points.begin(), t.points.end());
    for (auto& p : forB._contacts) p.normal = -p.normal;
    forB._relativeVelocity = vb - va;
    forB._impulse = -t.impulseOnA;
    const Receivers ra = ReceiversOf(*t.a);
    const Receivers rb = ReceiversOf(*t.b);
    auto send = [stay](const Collision& c) {
        return [&c, stay](SceneObject& o) {
            if (stay)
                o.SendCollisionStay(c);
            else
                o.SendCollisionEnter(c);
        };
    };
    ra.Each(send(forA));
    if (t.lifeA->alive && t.lifeB->alive) rb.Each(send(forB));
}

void PhysicsWorld::SendTriggers() {
    GatherTriggerOverlaps();
    const auto& overlaps = _impl->overlaps;
    std::vector<Impl::PairKey> current;
    current.reserve(overlaps.size());
    for (const auto& o : overlaps) current.push_back(o.key);
    const std::vector<Impl::PairKey> previous = std::exchange(_impl->previousTriggers, current);
    for (const auto& o : overlaps) {
        if (std::binary_search(previous.begin(), previous.end(), o.key)) continue;
        if (!o.lifeA->alive || !o.lifeB->alive) continue;
        const Receivers ra = ReceiversOf(*o.a);
        const Receivers rb = ReceiversOf(*o.b);
        ra.Each([&](SceneObject& r) {
            if (o.lifeB->alive) r.SendTriggerEnter(*o.b);
        });
        rb.Each([&](SceneObject& r) {
            if (o.lifeA->alive) r.SendTriggerEnter(*o.a);
        });
    }
}

void PhysicsWorld::GatherTriggerOverlaps() {
    // The broadphase pairs a trigger early (on bounding boxes); the exact test decides.
    auto& overlaps = _impl->overlaps;
    overlaps.clear();
    btBroadphasePairArray& pairs = _impl->world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* oa = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* ob = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (!IsTriggerObject(oa) && !IsTriggerObject(ob)) continue;
        ExactTouch exact;
        _impl->world.contactPairTest(oa, ob, exact);
        if (!exact.touching) continue;
        // Bullet may report the pair in either order; the indices follow the callback's wrappers.
        Collider* ca = ColliderAt(oa, exact.index0);
        Collider* cb = ColliderAt(ob, exact.index1);
        if (!ca || !cb) continue;
        if (cb->_id < ca->_id) std::swap(ca, cb);
        overlaps.push_back({{ca->_id, cb->_id}, ca, cb, ca->Life(), cb->Life()});
    }
    std::sort(overlaps.begin(), overlaps.end(), [](const auto& x, const auto& y) { return x.key < y.key; });
}

}  // namespace Engine
