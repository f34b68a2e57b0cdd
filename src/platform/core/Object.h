#pragma once
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Object;
class TypeInfo;

// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct ObjectLife {
    Object* target = nullptr;
};

// Thrown when a Ref to a destroyed (or never set) object is dereferenced. The engine catches it
// at every component boundary and logs it, so a missing reference never ends the game.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of everything a scene holds: game objects and components.
class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>(ObjectLife{this})) {}
    virtual ~Object() { life_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const TypeInfo& GetType() const = 0;
    virtual const std::string& ObjectName() const = 0;

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }
    // True once the object has been destroyed: its Refs read as null from then on.
    bool IsDestroyed() const { return destroyed_; }

protected:
    // Called by the engine when the object is destroyed; memory is released later.
    void MarkDestroyed() {
        life_->target = nullptr;
        destroyed_ = true;
    }

private:
    std::shared_ptr<ObjectLife> life_;
    // The same as a cleared life, kept in the object: lookups that walk many components ask it of
    // each and need not reach the shared life for it.
    bool destroyed_ = false;
};

}  // namespace engine
