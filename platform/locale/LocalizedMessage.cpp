/*
 * Resolves an object, a component and a method by name at each call, then passes the method the
 * text in the current locale. Nothing is cached between calls.
 */
#include "platform/locale/LocalizedMessage.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Registry.hpp"
#include "platform/core/SceneObject.hpp"

namespace bq {

BQ_COMPONENT(LocalizedMessage) {
    type.field("message", &LocalizedMessage::message)
        .field("target", &LocalizedMessage::target)
        .field("component", &LocalizedMessage::component)
        .field("method", &LocalizedMessage::method)
        .method("Send", &LocalizedMessage::Send);
}

void LocalizedMessage::Send() {
    // Each lookup runs only if the one before succeeded, so any missing step ends as a null `m`
    // and one error.
    SceneObject* o = target.get();
    Component* c = o ? o->getComponent(component) : nullptr;
    const MethodInfo* m = c && c->type() ? c->type()->method(method) : nullptr;
    if (!m) {
        Log::error("LocalizedMessage on \"", gameObject().name(), "\": target ",
                   o ? "\"" + o->name() + "\"" : "is missing", " has no ", component, ".", method);
        return;
    }
    // The text is fetched only once there is a method to take it.
    m->call(*c, MethodArg{message.getLocalizedString()});
}

} // namespace bq
