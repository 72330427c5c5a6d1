// The command cases of the dispatch function: for every command of a command set and of its included sets, one
// Case that pops the arguments into typed locals (the last argument first), checks the receiver of a method, calls
// the command under its host name with the arguments in declaration order and pushes its result.
#include "engine/codemodel/building_helpers.h"
#include "engine/codemodel/command_set_reading.h"
#include "engine/runtime/value_text.h"

namespace kestrel {

namespace {

// The local that holds argument i of a scalar kind: "iparam", "fparam" or "sparam" and the position. Host
// objects travel as integer handles.
NodeRef argumentLocal(CodeModelBuilder* b, GlueKind kind, int i) {
    const std::string position = intToNewString(i);
    switch (kind) {
        case GlueKind::Int:
        case GlueKind::HostObject: return LocalIntVarRef(b, "iparam" + position, 0).variable();
        case GlueKind::Float: return LocalFloatVarRef(b, "fparam" + position, 0.0f).variable();
        case GlueKind::String: return LocalStringVarRef(b, "sparam" + position, "").variable();
        default: return nullptr;
    }
}

}  // namespace

NodeRef CodeModelBuilder::buildCommandCases(NodeRef select, const CommandSet& set) {
    for (const auto& [name, function] : set.functions) buildCommandCase(select, *function);
    for (const ClassSymbol* cls : ownClassesByIndex(set)) {
        for (const auto& method : cls->methods) buildCommandCase(select, *method);
    }
    for (const auto& included : set.includedSets) buildCommandCases(select, *included);
    return select;
}

NodeRef CodeModelBuilder::buildCommandCase(NodeRef select, const FuncSymbol& command) {
    const int n = command.parameterCount();
    Cursor c = Cursor(select) << Case{makeLiteral(int32_t{command.functionIndex})};
    for (int i = n - 1; i >= 0; --i) {
        const GlueKind kind = glueKindOf(command.parameterType(i));
        if (NodeRef local = argumentLocal(this, kind, i)) {
            c << makeAssign(local, makeCall(popExport(kind == GlueKind::HostObject ? GlueKind::Int : kind)));
        }
    }

    NodeRef call;
    const ClassSymbol* owner = command.owner;
    if (command.isMethod && owner && n > 0) {
        LocalObjectVarRef receiver(this, "tmp_" + owner->internalName, owner->internalName);
        NodeRef receiverVar = receiver.variable();
        NodeRef handle = createLocalVarValue(argumentLocal(this, GlueKind::Int, n - 1));
        c = c << makeAssign(receiverVar, createIntToRealObject(handle, owner->internalName))
              << createIf(makeEqual(receiver.value(), makeNull())) << Then
              << makeCallStmt("KRL_SetLastError", {IntConstRef(this, "KRL_ERR_OBJECT_DOES_NOT_EXIST").value(),
                                                   makeLiteral("Object does not exist")})
              << createReturn(makeLiteral(0)) << EndIf;
        call = createCallMth(std::string(command.internalName()), receiver.value());
    } else {
        call = createCall(std::string(command.internalName()));
    }

    auto* callNode = call.as<ObjCall>();
    for (int i = 0; i < n && callNode; ++i) {
        if (sameName(command.parameterName(i), "self")) continue;
        const TypeDesc& type = command.parameterType(i);
        const GlueKind kind = glueKindOf(type);
        NodeRef local = argumentLocal(this, kind, i);
        if (!local) continue;
        NodeRef value = createLocalVarValue(local);
        if (kind == GlueKind::HostObject) {
            const ClassSymbol* cls = classOf(type);
            value = createIntToRealObject(value, cls ? cls->internalName : std::string());
        }
        callNode->addArg(value);
    }

    const GlueKind result = glueKindOf(command.resultType());
    if (result == GlueKind::Void) {
        c << createDiscard(call);
    } else if (result == GlueKind::HostObject) {
        const ClassSymbol* cls = classOf(command.resultType());
        c << makeCallStmt("KRL_PushInt", {createRealObjectToInt(call, makeLiteral(int32_t{cls ? cls->index : -1}))});
    } else if (const char* push = pushExport(result)) {
        c << makeCallStmt(push, {call});
    }
    return select;
}

}  // namespace kestrel
