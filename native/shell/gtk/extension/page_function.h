#pragma once

// A function the extension gives the page through JavaScriptCore's C API, whose call reaches the
// native state it was made with (Owner, deleted with the function object).

#include <JavaScriptCore/JavaScript.h>

namespace kelu::shell::extension {

// The class of such functions for one call, made once.
template <typename Owner, JSObjectCallAsFunctionCallback Call>
JSClassRef owned_function_class(const char* name) {
  static JSClassRef made = [name] {
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = name;
    definition.callAsFunction = Call;
    definition.finalize = [](JSObjectRef object) {
      delete static_cast<Owner*>(JSObjectGetPrivate(object));
    };
    return JSClassCreate(&definition);
  }();
  return made;
}

// The native state that function was made with.
template <typename Owner>
const Owner* owner_of(JSObjectRef function) {
  return static_cast<const Owner*>(JSObjectGetPrivate(function));
}

// Makes the function of that class owning owner and sets it as member name of object: neither
// writable nor configurable, as the other members, so that the page keeps it.
template <typename Owner, JSObjectCallAsFunctionCallback Call>
void define_owned_function(JSGlobalContextRef js, JSObjectRef object, const char* name,
                           Owner* owner) {
  JSObjectRef function = JSObjectMake(js, owned_function_class<Owner, Call>(name), owner);
  JSStringRef key = JSStringCreateWithUTF8CString(name);
  JSObjectSetProperty(
      js, object, key, function,
      kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontEnum | kJSPropertyAttributeDontDelete,
      nullptr);
  JSStringRelease(key);
}

}  // namespace kelu::shell::extension
