#pragma once
// Base of everything that lives in a scene (objects, transforms, components): it carries the
// life token that Ref<T> reads to know whether its target still exists.

#include <memory>

namespace Engine {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : _life(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { _life->alive = false; }

    const std::shared_ptr<LifeToken>& Life() const { return _life; }
    bool IsAlive() const { return _life->alive; }

protected:
    void ShareLifeWith(const Object& owner) { _life = owner._life; }
    void MarkDead() { _life->alive = false; }

private:
    friend class Scene;
    std::shared_ptr<LifeToken> _life;
};

}  // namespace Engine
