// The create operations of the code model, written once, in the slot order of the builder interface: the
// operation, the class of the node it makes, its parameters, and the arguments the node's constructor takes after
// the builder. The builder interface declares its operations from this list and every printing builder defines
// them from it. Where an operation has two forms, the first takes an existing variable or constant and the second
// makes it by name. Include this file with CREATE_OPERATION(name, NodeClass, params, args) defined, where S stands
// for const std::string& and Values for const std::vector<NodeRef>&.

// Types, statement lists, literals, signatures, functions and methods.
CREATE_OPERATION(createType, ObjType, (S name, S superClassName), (name, superClassName))
CREATE_OPERATION(createStatementList, ObjStatementList, (), ())
CREATE_OPERATION(createBoolLiteral, ObjBoolLiteral, (bool value), (value))
CREATE_OPERATION(createIntLiteral, ObjIntLiteral, (int32_t value), (value))
CREATE_OPERATION(createFloatLiteral, ObjFloatLiteral, (float value), (value))
CREATE_OPERATION(createStringLiteral, ObjStringLiteral, (S value), (value))
CREATE_OPERATION(createBoolFuncSignature, ObjBoolFuncSignature, (S name), (name))
CREATE_OPERATION(createIntFuncSignature, ObjIntFuncSignature, (S name), (name))
CREATE_OPERATION(createFloatFuncSignature, ObjFloatFuncSignature, (S name), (name))
CREATE_OPERATION(createStringFuncSignature, ObjStringFuncSignature, (S name), (name))
CREATE_OPERATION(createObjectFuncSignature, ObjRefFuncSignature, (S name, S className), (name, className))
CREATE_OPERATION(createBoolFunc, ObjBoolFunc, (S name), (name))
CREATE_OPERATION(createIntFunc, ObjIntFunc, (S name), (name))
CREATE_OPERATION(createFloatFunc, ObjFloatFunc, (S name), (name))
CREATE_OPERATION(createStringFunc, ObjStringFunc, (S name), (name))
CREATE_OPERATION(createObjectFunc, ObjRefFunc, (S name, S className), (name, className))
CREATE_OPERATION(createBoolMethod, ObjBoolMethod, (S name), (name))
CREATE_OPERATION(createIntMethod, ObjIntMethod, (S name), (name))
CREATE_OPERATION(createFloatMethod, ObjFloatMethod, (S name), (name))
CREATE_OPERATION(createStringMethod, ObjStringMethod, (S name), (name))
CREATE_OPERATION(createObjectMethod, ObjRefMethod, (S name, S className), (name, className))

// Variables, modules, constants and their values.
CREATE_OPERATION(createLocalBoolVar, ObjLocalBoolVar, (S name), (name))
CREATE_OPERATION(createLocalIntVar, ObjLocalIntVar, (S name), (name))
CREATE_OPERATION(createLocalFloatVar, ObjLocalFloatVar, (S name), (name))
CREATE_OPERATION(createLocalStringVar, ObjLocalStringVar, (S name), (name))
CREATE_OPERATION(createLocalObjectVar, ObjLocalRefVar, (S name, S className), (name, className))
CREATE_OPERATION(createLocalArrayVar, ObjLocalArrayVar, (NodeRef elementVar), (elementVar))
CREATE_OPERATION(createGlobalBoolVar, ObjGlobalBoolVar, (S name), (name))
CREATE_OPERATION(createGlobalIntVar, ObjGlobalIntVar, (S name), (name))
CREATE_OPERATION(createGlobalFloatVar, ObjGlobalFloatVar, (S name), (name))
CREATE_OPERATION(createGlobalStringVar, ObjGlobalStringVar, (S name), (name))
CREATE_OPERATION(createGlobalObjectVar, ObjGlobalRefVar, (S name, S className), (name, className))
CREATE_OPERATION(createGlobalArrayVar, ObjGlobalArrayVar, (NodeRef elementVar), (elementVar))
// The new module becomes the root.
CREATE_OPERATION(createCodeModule, ObjCodeModule, (S name), (name, true))
CREATE_OPERATION(createNull, ObjNil, (), ())
CREATE_OPERATION(createBoolConst, ObjBoolConst, (S name), (name))
CREATE_OPERATION(createIntConst, ObjIntConst, (S name), (name))
CREATE_OPERATION(createFloatConst, ObjFloatConst, (S name), (name))
CREATE_OPERATION(createStringConst, ObjStringConst, (S name), (name))
CREATE_OPERATION(createConstValue, ObjConstValue, (NodeRef constant), (constant))
CREATE_OPERATION(createLocalVarValue, ObjLocalVarValue, (NodeRef variable), (variable))
CREATE_OPERATION(createGlobalVarValue, ObjGlobalVarValue, (NodeRef variable), (variable))
CREATE_OPERATION(createFieldValue, ObjFieldValue, (NodeRef fieldAccess), (fieldAccess))
CREATE_OPERATION(createArrayElementValue, ObjArrayElementValue, (NodeRef subscript), (subscript))

// Fields, field accesses and declarations.
CREATE_OPERATION(createBoolField, ObjBoolField, (S name, bool initial), (name, initial))
CREATE_OPERATION(createIntField, ObjIntField, (S name, int32_t initial), (name, initial))
CREATE_OPERATION(createFloatField, ObjFloatField, (S name, float initial), (name, initial))
CREATE_OPERATION(createStringField, ObjStringField, (S name, S initial), (name, initial))
CREATE_OPERATION(createObjectField, ObjRefField, (S name, S className), (name, className))
CREATE_OPERATION(createBoolFieldAccess, ObjBoolFieldAccess, (NodeRef object, NodeRef variable), (object, variable))
CREATE_OPERATION(createBoolFieldAccess, ObjBoolFieldAccess, (NodeRef object, S fieldName), (object, fieldName))
CREATE_OPERATION(createIntFieldAccess, ObjIntFieldAccess, (NodeRef object, NodeRef variable), (object, variable))
CREATE_OPERATION(createIntFieldAccess, ObjIntFieldAccess, (NodeRef object, S fieldName), (object, fieldName))
CREATE_OPERATION(createFloatFieldAccess, ObjFloatFieldAccess, (NodeRef object, NodeRef variable), (object, variable))
CREATE_OPERATION(createFloatFieldAccess, ObjFloatFieldAccess, (NodeRef object, S fieldName), (object, fieldName))
CREATE_OPERATION(createStringFieldAccess, ObjStringFieldAccess, (NodeRef object, NodeRef variable),
                 (object, variable))
CREATE_OPERATION(createStringFieldAccess, ObjStringFieldAccess, (NodeRef object, S fieldName), (object, fieldName))
CREATE_OPERATION(createObjectFieldAccess, ObjRefFieldAccess, (NodeRef object, NodeRef variable), (object, variable))
CREATE_OPERATION(createObjectFieldAccess, ObjRefFieldAccess, (NodeRef object, S fieldName, S className),
                 (object, fieldName, className))
CREATE_OPERATION(createBoolConstDecl, ObjBoolConstDecl, (NodeRef constant, bool value), (constant, value))
CREATE_OPERATION(createBoolConstDecl, ObjBoolConstDecl, (S name, bool value), (name, value))
CREATE_OPERATION(createIntConstDecl, ObjIntConstDecl, (NodeRef constant, int32_t value), (constant, value))
CREATE_OPERATION(createIntConstDecl, ObjIntConstDecl, (S name, int32_t value), (name, value))
CREATE_OPERATION(createFloatConstDecl, ObjFloatConstDecl, (NodeRef constant, float value), (constant, value))
CREATE_OPERATION(createFloatConstDecl, ObjFloatConstDecl, (S name, float value), (name, value))
CREATE_OPERATION(createStringConstDecl, ObjStringConstDecl, (NodeRef constant, S value), (constant, value))
CREATE_OPERATION(createStringConstDecl, ObjStringConstDecl, (S name, S value), (name, value))
CREATE_OPERATION(createLocalBoolVarDecl, ObjLocalBoolVarDecl, (NodeRef variable, bool initial), (variable, initial))
CREATE_OPERATION(createLocalBoolVarDecl, ObjLocalBoolVarDecl, (S name, bool initial), (name, initial))
CREATE_OPERATION(createLocalIntVarDecl, ObjLocalIntVarDecl, (NodeRef variable, int32_t initial), (variable, initial))
CREATE_OPERATION(createLocalIntVarDecl, ObjLocalIntVarDecl, (S name, int32_t initial), (name, initial))
CREATE_OPERATION(createLocalFloatVarDecl, ObjLocalFloatVarDecl, (NodeRef variable, float initial),
                 (variable, initial))
CREATE_OPERATION(createLocalFloatVarDecl, ObjLocalFloatVarDecl, (S name, float initial), (name, initial))
CREATE_OPERATION(createLocalStringVarDecl, ObjLocalStringVarDecl, (NodeRef variable, S initial), (variable, initial))
CREATE_OPERATION(createLocalStringVarDecl, ObjLocalStringVarDecl, (S name, S initial), (name, initial))
CREATE_OPERATION(createLocalObjectVarDecl, ObjLocalRefVarDecl, (NodeRef variable, S className), (variable, className))
CREATE_OPERATION(createLocalObjectVarDecl, ObjLocalRefVarDecl, (S name, S className), (name, className))
CREATE_OPERATION(createLocalArrayVarDecl, ObjLocalArrayVarDecl, (NodeRef arrayVar, int32_t dimCount),
                 (arrayVar, dimCount))
CREATE_OPERATION(createGlobalBoolVarDecl, ObjGlobalBoolVarDecl, (NodeRef variable, bool initial), (variable, initial))
CREATE_OPERATION(createGlobalBoolVarDecl, ObjGlobalBoolVarDecl, (S name, bool initial), (name, initial))
CREATE_OPERATION(createGlobalIntVarDecl, ObjGlobalIntVarDecl, (NodeRef variable, int32_t initial),
                 (variable, initial))
CREATE_OPERATION(createGlobalIntVarDecl, ObjGlobalIntVarDecl, (S name, int32_t initial), (name, initial))
CREATE_OPERATION(createGlobalFloatVarDecl, ObjGlobalFloatVarDecl, (NodeRef variable, float initial),
                 (variable, initial))
CREATE_OPERATION(createGlobalFloatVarDecl, ObjGlobalFloatVarDecl, (S name, float initial), (name, initial))
CREATE_OPERATION(createGlobalStringVarDecl, ObjGlobalStringVarDecl, (NodeRef variable, S initial),
                 (variable, initial))
CREATE_OPERATION(createGlobalStringVarDecl, ObjGlobalStringVarDecl, (S name, S initial), (name, initial))
CREATE_OPERATION(createGlobalObjectVarDecl, ObjGlobalRefVarDecl, (NodeRef variable, S className, int linkage),
                 (variable, className, linkage))
CREATE_OPERATION(createGlobalObjectVarDecl, ObjGlobalRefVarDecl, (S name, S className, int linkage),
                 (name, className, linkage))
CREATE_OPERATION(createGlobalArrayVarDecl, ObjGlobalArrayVarDecl, (NodeRef arrayVar, int32_t dimCount),
                 (arrayVar, dimCount))

// Parameters.
CREATE_OPERATION(createBoolParam, ObjBoolParam, (NodeRef variable, bool hasDefault, bool defaultValue),
                 (variable, hasDefault, defaultValue))
CREATE_OPERATION(createBoolParam, ObjBoolParam, (S name, bool hasDefault, bool defaultValue),
                 (name, hasDefault, defaultValue))
CREATE_OPERATION(createIntParam, ObjIntParam, (NodeRef variable, bool hasDefault, int32_t defaultValue),
                 (variable, hasDefault, defaultValue))
CREATE_OPERATION(createIntParam, ObjIntParam, (S name, bool hasDefault, int32_t defaultValue),
                 (name, hasDefault, defaultValue))
CREATE_OPERATION(createFloatParam, ObjFloatParam, (NodeRef variable, bool hasDefault, float defaultValue),
                 (variable, hasDefault, defaultValue))
CREATE_OPERATION(createFloatParam, ObjFloatParam, (S name, bool hasDefault, float defaultValue),
                 (name, hasDefault, defaultValue))
CREATE_OPERATION(createStringParam, ObjStringParam, (NodeRef variable, bool hasDefault, S defaultValue),
                 (variable, hasDefault, defaultValue))
CREATE_OPERATION(createStringParam, ObjStringParam, (S name, bool hasDefault, S defaultValue),
                 (name, hasDefault, defaultValue))
CREATE_OPERATION(createObjectParam, ObjRefParam, (NodeRef variable), (variable))
CREATE_OPERATION(createObjectParam, ObjRefParam, (S name, S className), (name, className))
CREATE_OPERATION(createArrayParam, ObjArrayParam, (NodeRef arrayVar), (arrayVar))

// Statements.
CREATE_OPERATION(createCaseStmt, ObjCaseStmt, (Values values), (values))
CREATE_OPERATION(createDefaultCase, ObjDefaultCase, (), ())
CREATE_OPERATION(createSelect, ObjSelect, (NodeRef test), (test))
CREATE_OPERATION(createCaseList, ObjCaseList, (), ())
CREATE_OPERATION(createFor, ObjFor, (NodeRef variable, NodeRef start, NodeRef end), (variable, start, end))
CREATE_OPERATION(createWhile, ObjWhile, (NodeRef test), (test))
CREATE_OPERATION(createRepeat, ObjRepeat, (), ())
CREATE_OPERATION(createExit, ObjExit, (), ())
CREATE_OPERATION(createEmptyLine, ObjEmptyLine, (), ())
// A null result makes a plain return.
CREATE_OPERATION(createReturn, ObjReturn, (NodeRef result), (result))
CREATE_OPERATION(createIf, ObjIf, (NodeRef test), (test))
CREATE_OPERATION(createComment, ObjComment, (S text), (text))

// Calls, conversions and operators.
CREATE_OPERATION(createCall, ObjCall, (S funcName), (funcName))
CREATE_OPERATION(createCallMth, ObjCallMth, (S methodName, NodeRef self), (methodName, self))
CREATE_OPERATION(createDiscard, ObjDiscard, (NodeRef expr), (expr))
CREATE_OPERATION(createGroup, ObjGroup, (NodeRef expr), (expr))
CREATE_OPERATION(createGlobalArraySubscript, ObjGlobalArraySubscript, (NodeRef array, Values indexes),
                 (array, indexes))
CREATE_OPERATION(createIntToObject, ObjIntToObject, (NodeRef expr, S targetClassName), (expr, targetClassName))
CREATE_OPERATION(createObjectToInt, ObjObjectToInt, (NodeRef expr), (expr))
CREATE_OPERATION(createIntToRealObject, ObjIntToRealObject, (NodeRef expr, S targetClassName),
                 (expr, targetClassName))
CREATE_OPERATION(createRealObjectToInt, ObjRealObjectToInt, (NodeRef expr, NodeRef classId), (expr, classId))
CREATE_OPERATION(createLogicalNot, ObjLogicalNot, (NodeRef operand), (operand))
CREATE_OPERATION(createBitwiseNot, ObjBitwiseNot, (NodeRef operand), (operand))
CREATE_OPERATION(createMinus, ObjMinus, (NodeRef operand), (operand))
CREATE_OPERATION(createPlus, ObjPlus, (NodeRef operand), (operand))
CREATE_OPERATION(createMul, ObjMul, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createDiv, ObjDiv, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createMod, ObjMod, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createAdd, ObjAdd, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createSub, ObjSub, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createShl, ObjShl, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createShr, ObjShr, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createLess, ObjLess, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createLessOrEqual, ObjLessOrEqual, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createGreater, ObjGreater, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createGreaterOrEqual, ObjGreaterOrEqual, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createEqual, ObjEqual, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createNotEqual, ObjNotEqual, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createBitwiseAnd, ObjBitwiseAnd, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createBitwiseOr, ObjBitwiseOr, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createBitwiseXor, ObjBitwiseXor, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createLogicalAnd, ObjLogicalAnd, (NodeRef left, NodeRef right), (left, right))
CREATE_OPERATION(createLogicalOr, ObjLogicalOr, (NodeRef left, NodeRef right), (left, right))

// Assignment and object operations.
CREATE_OPERATION(createAssign, ObjAssign, (NodeRef target, NodeRef expr), (target, expr))
CREATE_OPERATION(createNew, ObjNew, (S className), (className))
CREATE_OPERATION(createFirst, ObjFirst, (S className), (className))
CREATE_OPERATION(createLast, ObjLast, (S className), (className))
CREATE_OPERATION(createBefore, ObjBefore, (NodeRef object), (object))
CREATE_OPERATION(createAfter, ObjAfter, (NodeRef object), (object))
CREATE_OPERATION(createDelete, ObjDelete, (NodeRef object), (object))
CREATE_OPERATION(createDeleteEach, ObjDeleteEach, (S className), (className))
CREATE_OPERATION(createInsertBefore, ObjInsertBefore, (NodeRef object, NodeRef reference), (object, reference))
CREATE_OPERATION(createInsertAfter, ObjInsertAfter, (NodeRef object, NodeRef reference), (object, reference))
CREATE_OPERATION(createObjectToString, ObjObjectToString, (NodeRef object), (object))

// Object operations on host objects registered with the current script context.
CREATE_OPERATION(createScriptNew, ObjScriptNew, (S className, NodeRef classId), (className, classId))
CREATE_OPERATION(createScriptFirst, ObjScriptFirst, (NodeRef classId), (classId))
CREATE_OPERATION(createScriptLast, ObjScriptLast, (NodeRef classId), (classId))
CREATE_OPERATION(createScriptBefore, ObjScriptBefore, (NodeRef object, NodeRef classId), (object, classId))
CREATE_OPERATION(createScriptAfter, ObjScriptAfter, (NodeRef object, NodeRef classId), (object, classId))
CREATE_OPERATION(createScriptFirstSub, ObjScriptFirstSub, (NodeRef classId), (classId))
CREATE_OPERATION(createScriptLastSub, ObjScriptLastSub, (NodeRef classId), (classId))
CREATE_OPERATION(createScriptBeforeSub, ObjScriptBeforeSub, (NodeRef object, NodeRef classId), (object, classId))
CREATE_OPERATION(createScriptAfterSub, ObjScriptAfterSub, (NodeRef object, NodeRef classId), (object, classId))
CREATE_OPERATION(createScriptDelete, ObjScriptDelete, (NodeRef object), (object))
CREATE_OPERATION(createScriptDeleteEach, ObjScriptDeleteEach, (NodeRef classId), (classId))
CREATE_OPERATION(createScriptInsertBefore, ObjScriptInsertBefore, (NodeRef object, NodeRef reference),
                 (object, reference))
CREATE_OPERATION(createScriptInsertAfter, ObjScriptInsertAfter, (NodeRef object, NodeRef reference),
                 (object, reference))
CREATE_OPERATION(createScriptObjectToString, ObjScriptObjectToString, (NodeRef object), (object))
CREATE_OPERATION(createScriptCurrentContext, ObjScriptCurrentContext, (), ())
