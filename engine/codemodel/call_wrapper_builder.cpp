// The call wrappers of the interface functions a command set declares ("EntryPoint"): KRL_Call_<name> pushes the
// arguments, runs the script function at an entry point through KRL_Invoke and pops its result; KRL_CallByName_<name>
// finds the entry point from a context, a module name and a function name and calls the wrapper with it. Both
// builders stop, without a message, at the first interface function whose result the glue cannot carry.
#include "engine/codemodel/building_helpers.h"
#include "engine/codemodel/command_set_reading.h"

namespace kestrel {

namespace {

// The glue kind of an interface function's result or parameter: no result and kind -1 count as integers.
GlueKind interfaceKind(const TypeDesc& type) {
    const GlueKind kind = glueKindOf(type);
    return kind == GlueKind::Void ? GlueKind::Int : kind;
}

bool isSupported(GlueKind kind) {
    return kind == GlueKind::Int || kind == GlueKind::Float || kind == GlueKind::String || kind == GlueKind::HostObject;
}

// The function for the interface function's result, made with the name: an object function of the result's host
// class, else a function of the result's kind; null for a result the glue cannot carry.
NodeRef makeFunctionFor(CodeModelBuilder& b, const FuncSymbol& f, const std::string& name) {
    switch (interfaceKind(f.resultType())) {
        case GlueKind::Int: return b.createIntFunc(name);
        case GlueKind::Float: return b.createFloatFunc(name);
        case GlueKind::String: return b.createStringFunc(name);
        case GlueKind::HostObject: {
            const ClassSymbol* cls = classOf(f.resultType());
            return b.createObjectFunc(name, cls ? cls->internalName : std::string());
        }
        default: return nullptr;
    }
}

// Adds the parameters of the interface function the glue can carry, in declaration order, each with the default
// the command set gives it (the last defaultCount positions, skipped ones counted); answers their names and kinds.
struct Carried {
    std::string name;
    GlueKind kind;
    const ClassSymbol* cls;
};
std::vector<Carried> addCarriedParams(CodeModelBuilder& b, const FuncSymbol& f, ObjFunc& function) {
    std::vector<Carried> carried;
    const int n = f.parameterCount();
    for (int i = 0; i < n; ++i) {
        const FuncParameter& p = f.parameters()[static_cast<std::size_t>(i)];
        const GlueKind kind = interfaceKind(p.type.get());
        if (!isSupported(kind)) continue;
        const bool hasDefault = i >= n - f.defaultCount;
        const VarDefault& value = f.parameterDefault(i);
        const ClassSymbol* cls = classOf(p.type.get());
        const std::string name = p.name.str();
        NodeRef param;
        switch (kind) {
            case GlueKind::Int: param = b.createIntParam(name, hasDefault, hasDefault ? value.intValue : 0); break;
            case GlueKind::Float:
                param = b.createFloatParam(name, hasDefault, hasDefault ? value.floatValue : 0.0f);
                break;
            case GlueKind::String:
                param = b.createStringParam(name, hasDefault, hasDefault ? value.text : std::string());
                break;
            default: param = b.createObjectParam(name, cls ? cls->internalName : std::string()); break;
        }
        function.addParam(param);
        carried.push_back({name, kind, cls});
    }
    return carried;
}

// The value of a parameter, found by name among the current function's parameters.
NodeRef paramValue(CodeModelBuilder& b, const Carried& p) {
    switch (p.kind) {
        case GlueKind::Float: return LocalFloatVarRef(&b, p.name).value();
        case GlueKind::String: return LocalStringVarRef(&b, p.name).value();
        case GlueKind::HostObject: return LocalObjectVarRef(&b, p.name, p.cls ? p.cls->internalName : "").value();
        default: return LocalIntVarRef(&b, p.name).value();
    }
}

std::string pushFunction(const Carried& p) {
    return p.kind == GlueKind::HostObject ? "KRL_Push_" + (p.cls ? p.cls->name : std::string()) : pushExport(p.kind);
}

}  // namespace

void CodeModelBuilder::buildCallWrappers() {
    if (!commandSet()) return;
    for (const auto& [name, f] : commandSet()->interfaceFunctions) {
        NodeRef function = makeFunctionFor(*this, *f, "KRL_Call_" + std::string(f->internalName()));
        if (!function) return;
        auto* fn = function.as<ObjFunc>();
        LocalIntVarRef hEntryPoint(this, "hEntryPoint");
        fn->addParam(hEntryPoint.param());
        NodeRef pushes = createStatementList();
        for (const Carried& p : addCarriedParams(*this, *f, *fn)) {
            if (auto* list = pushes.as<ObjStatementList>()) {
                list->appendStatement(makeCallStmt(pushFunction(p), {paramValue(*this, p)}));
            }
        }

        NodeRef invalid, popped;
        const GlueKind result = interfaceKind(f->resultType());
        if (result == GlueKind::HostObject) {
            const ClassSymbol* cls = classOf(f->resultType());
            invalid = makeNull();
            popped = makeCall("KRL_Pop_" + (cls ? cls->name : std::string()));
        } else {
            invalid = result == GlueKind::Float    ? makeLiteral(0.0f)
                      : result == GlueKind::String ? makeLiteral("")
                                                   : makeLiteral(0);
            popped = makeCall(popExport(result));
        }
        NodeRef invalidEntryPoint =
            makeEqual(hEntryPoint.value(), IntConstRef(this, "KRL_INVALID_ENTRY_POINT").value());
        NodeRef invalidEntryPointError = IntConstRef(this, "KRL_ERR_INVALID_ENTRY_POINT").value();
        Cursor(function)
            << createEmptyLine()
            << createIf(invalidEntryPoint) << Then
                << makeCallStmt("KRL_SetLastError", {invalidEntryPointError, makeLiteral("Invalid entry point")})
                << createReturn(invalid)
            << EndIf
            << createEmptyLine()
            << pushes
            << createEmptyLine()
            << createIf(makeCall("KRL_SelectEntryPoint", {hEntryPoint.value()})) << Then
                << makeCallStmt("KRL_Invoke")
                << createReturn(popped)
            << EndIf;
        endFunction(function);
    }
}

void CodeModelBuilder::buildCallByName() {
    if (!commandSet()) return;
    LocalIntVarRef hContext(this, "hContext__", 0);
    LocalStringVarRef modName(this, "modName__"), funcName(this, "funcName__");
    NodeRef finder =
        makeIntFuncWithParams("KRL_GetCallByNameEntryPoint_", {hContext.param(), modName.param(), funcName.param()});
    LocalIntVarRef hModule(this, "hModule", 0);
    NodeRef hModuleVar = hModule.variable();
    NodeRef lastModule = makeSub(makeCall("KRL_CountMappedModules", {hContext.value()}), makeLiteral(1));
    NodeRef entryPoint = makeCall("KRL_FindEntryPoint", {hContext.value(), hModule.value(), funcName.value()});
    Cursor(finder)
        << createIf(makeEqual(hContext.value(), IntConstRef(this, "KRL_INVALID_CONTEXT").value())) << Then
            << makeAssign(hContext.variable(), makeCall("KRL_GetSelectedContext"))
        << EndIf
        << createIf(makeEqual(modName.value(), makeLiteral(""))) << Then
            << makeAssign(hModuleVar, makeCall("KRL_GetMappedModule", {hContext.value(), lastModule}))
        << Else
            << makeAssign(hModuleVar, makeCall("KRL_FindMappedModule", {hContext.value(), modName.value()}))
        << EndIf
        << createReturn(entryPoint);
    endFunction(finder);

    for (const auto& [name, f] : commandSet()->interfaceFunctions) {
        const std::string& fullName = f->fullName();
        NodeRef function = makeFunctionFor(*this, *f, "KRL_CallByName_" + std::string(f->internalName()));
        if (!function) return;
        auto* fn = function.as<ObjFunc>();
        const std::vector<Carried> carried = addCarriedParams(*this, *f, *fn);
        fn->addParam(LocalStringVarRef(this, "modName__", "", true).param());
        fn->addParam(LocalStringVarRef(this, "funcName__", fullName, true).param());
        fn->addParam(LocalIntVarRef(this, "hContext__", 0).param());
        NodeRef call =
            makeCall("KRL_Call_" + std::string(f->internalName()),
                     {makeCall("KRL_GetCallByNameEntryPoint_", {hContext.value(), modName.value(), funcName.value()})});
        if (auto* byName = call.as<ObjCall>()) {
            for (const Carried& p : carried) byName->addArg(paramValue(*this, p));
        }
        Cursor(function) << createReturn(call);
        endFunction(function);
    }
}

}  // namespace kestrel
