// The native build's automation objects: there is no COM, so every member
// that would reach an object reports that automation objects are not
// available, and "ЗАКРЫТЬ" has nothing to let go.
#include "automation/object_module.h"

#include "core/errors.h"
#include "core/vocabulary.h"
#include "resources/word_ids.h"

namespace tivar {

struct ObjectContext {};

namespace com {
namespace {

constexpr int kNotAvailable = wd::kAutomationObjectsAreNotAvailableIn;
int notAvailable() { return reportText(objectText(kNotAvailable)); }

}  // namespace

void startProgram() {}
ObjectContext* makeContext() { return nullptr; }
void releaseContext(ObjectContext*) {}
int bind(ObjectRecord&, const std::string&) { return notAvailable(); }
int loadLibrary(ObjectRecord&, const std::string&) { return notAvailable(); }
int selectInterface(ObjectRecord&, const std::string&) { return notAvailable(); }
int call(ObjectRecord&, CallKind, const std::string&, const std::vector<int>&) { return notAvailable(); }
int adopt(ObjectRecord&, ObjectRecord&, const std::string&) { return notAvailable(); }
void close(ObjectRecord&) {}

}  // namespace com
}  // namespace tivar
