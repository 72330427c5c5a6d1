// The text of the embedded command set 'invgen', which generator scripts are compiled against and run with: the
// writer functions, the name of the set being generated for, one host type per code-model node class with the
// getters a script reads a node through, and GenConfig, whose one field is the builder's object-oriented flag.
// Type ids and command numbers follow from the text by the engine's numbering; the library reads them back from
// the made set, so the text is the one place they are written.
#include "engine/codemodel/scripted/invgen_command_set.h"

#include <memory>

#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "kestrel.h"

namespace kestrel {

// The text opens right after the bracket, so the set's own directive is its very first line, and
// the "invgen" delimiter lets quotes and brackets stand unescaped inside. A name in angle brackets
// is the host-side one: "quote" and its shortcut "q_" both name script_quote, so a change to one
// of the pair belongs in the other too. The marks %, # and $ give integer, float and string
// values, and "count%=1" makes a bare indent() move by one. Each Extends names a type declared
// further up, while getters may name later ones, as NodeParam does with NodeFuncSignature.
const char* const KRL_MAIN_CMD_SET_DEF_invgen = R"invgen(.set "invgen"

!altsyntax
!classes
!properties
!explicit
!annotations

Const LINKAGE_INTERNAL% = 0
Const LINKAGE_EXTERNAL% = 1

Function quote<script_quote>()
Function print<script_print>(txt$)
Function indent<script_indent>(count%=1)
Function unindent<script_unindent>(count%=1)
Function newline<script_newline>()
' Shortcut names for the above functions
Function q_<script_quote>()
Function p_<script_print>(txt$)
Function i_<script_indent>(count%=1)
Function u_<script_unindent>(count%=1)
Function n_<script_newline>()
Function getCmdSetName<script_getCmdSetName>$()

Type NodeBase<ObjBase>
	Method gen()
End Type

Type NodeExpression<ObjExpression> Extends NodeBase
End Type

Type NodeStatement<ObjStatement> Extends NodeBase
End Type

Type NodeStatementList<ObjStatementList> Extends NodeStatement
	Method getStmtCount<count>%()
	Method getStmtAt<get>:NodeStatement(index%)
End Type

Type NodeComment<ObjComment> Extends NodeStatement
	Method getText$()
End Type

Type NodeLiteral<ObjLiteral> Extends NodeExpression
End Type

Type NodeBoolLiteral<ObjBoolLiteral> Extends NodeLiteral
	Method getValue%()
End Type

Type NodeIntLiteral<ObjIntLiteral> Extends NodeLiteral
	Method getValue%()
End Type

Type NodeFloatLiteral<ObjFloatLiteral> Extends NodeLiteral
	Method getValue#()
End Type

Type NodeStringLiteral<ObjStringLiteral> Extends NodeLiteral
	Method getValue$()
End Type

Type NodeNull<ObjNil> Extends NodeExpression
End Type

Type NodeLocator<ObjLocator> Extends NodeBase
End Type

Type NodeVar<ObjVar> Extends NodeLocator
	Method getName$()
End Type

Type NodeLocalVar<ObjLocalVar> Extends NodeVar
End Type

Type NodeLocalBoolVar<ObjLocalBoolVar> Extends NodeLocalVar
End Type

Type NodeLocalIntVar<ObjLocalIntVar> Extends NodeLocalVar
End Type

Type NodeLocalFloatVar<ObjLocalFloatVar> Extends NodeLocalVar
End Type

Type NodeLocalStringVar<ObjLocalStringVar> Extends NodeLocalVar
End Type

Type NodeLocalObjectVar<ObjLocalRefVar> Extends NodeLocalVar
	Method getClassName$()
End Type

Type NodeLocalArrayVar<ObjLocalArrayVar> Extends NodeLocalVar
End Type

Type NodeGlobalVar<ObjGlobalVar> Extends NodeVar
End Type

Type NodeGlobalBoolVar<ObjGlobalBoolVar> Extends NodeGlobalVar
End Type

Type NodeGlobalIntVar<ObjGlobalIntVar> Extends NodeGlobalVar
End Type

Type NodeGlobalFloatVar<ObjGlobalFloatVar> Extends NodeGlobalVar
End Type

Type NodeGlobalStringVar<ObjGlobalStringVar> Extends NodeGlobalVar
End Type

Type NodeGlobalObjectVar<ObjGlobalRefVar> Extends NodeGlobalVar
	Method getClassName$()
End Type

Type NodeGlobalArrayVar<ObjGlobalArrayVar> Extends NodeGlobalVar
End Type

Type NodeConst<ObjConst> Extends NodeBase
	Method getName$()
End Type

Type NodeBoolConst<ObjBoolConst> Extends NodeConst
End Type

Type NodeIntConst<ObjIntConst> Extends NodeConst
End Type

Type NodeFloatConst<ObjFloatConst> Extends NodeConst
End Type

Type NodeStringConst<ObjStringConst> Extends NodeConst
End Type

Type NodeArraySubscript<ObjArraySubscript> Extends NodeLocator
	Method getArrayExpr:NodeExpression()
	Method countIndexes%()
	Method getIndexExpr:NodeExpression(index%)
End Type

Type NodeGlobalArraySubscript<ObjGlobalArraySubscript> Extends NodeArraySubscript
End Type

Type NodeFieldAccess<ObjFieldAccess> Extends NodeLocator
	Method getExpr:NodeExpression()
End Type

Type NodeBoolFieldAccess<ObjBoolFieldAccess> Extends NodeFieldAccess
	Method getVariable:NodeLocalBoolVar()
End Type

Type NodeIntFieldAccess<ObjIntFieldAccess> Extends NodeFieldAccess
	Method getVariable:NodeLocalIntVar()
End Type

Type NodeFloatFieldAccess<ObjFloatFieldAccess> Extends NodeFieldAccess
	Method getVariable:NodeLocalFloatVar()
End Type

Type NodeStringFieldAccess<ObjStringFieldAccess> Extends NodeFieldAccess
	Method getVariable:NodeLocalStringVar()
End Type

Type NodeObjectFieldAccess<ObjRefFieldAccess> Extends NodeFieldAccess
	Method getVariable:NodeLocalObjectVar()
End Type

Type NodeLocalVarDecl<ObjLocalVarDecl> Extends NodeStatement
End Type

Type NodeLocalBoolVarDecl<ObjLocalBoolVarDecl> Extends NodeLocalVarDecl
	Method getVariable:NodeLocalBoolVar()
	Method getInitialValue%()
End Type

Type NodeLocalIntVarDecl<ObjLocalIntVarDecl> Extends NodeLocalVarDecl
	Method getVariable:NodeLocalIntVar()
	Method getInitialValue%()
End Type

Type NodeLocalFloatVarDecl<ObjLocalFloatVarDecl> Extends NodeLocalVarDecl
	Method getVariable:NodeLocalFloatVar()
	Method getInitialValue#()
End Type

Type NodeLocalStringVarDecl<ObjLocalStringVarDecl> Extends NodeLocalVarDecl
	Method getVariable:NodeLocalStringVar()
	Method getInitialValue$()
End Type

Type NodeLocalObjectVarDecl<ObjLocalRefVarDecl> Extends NodeLocalVarDecl
	Method getVariable:NodeLocalObjectVar()
	Method getClassName$()
End Type

Type NodeLocalArrayVarDecl<ObjLocalArrayVarDecl> Extends NodeLocalVarDecl
	Method getVariable:NodeLocalObjectVar()
	Method getDimCount%()
End Type

Type NodeGlobalVarDecl<ObjGlobalVarDecl> Extends NodeStatement
	Method getLinkage%()
End Type

Type NodeGlobalBoolVarDecl<ObjGlobalBoolVarDecl> Extends NodeGlobalVarDecl
	Method getVariable:NodeGlobalBoolVar()
	Method getInitialValue%()
End Type

Type NodeGlobalIntVarDecl<ObjGlobalIntVarDecl> Extends NodeGlobalVarDecl
	Method getVariable:NodeGlobalIntVar()
	Method getInitialValue%()
End Type

Type NodeGlobalFloatVarDecl<ObjGlobalFloatVarDecl> Extends NodeGlobalVarDecl
	Method getVariable:NodeGlobalFloatVar()
	Method getInitialValue#()
End Type

Type NodeGlobalStringVarDecl<ObjGlobalStringVarDecl> Extends NodeGlobalVarDecl
	Method getVariable:NodeGlobalStringVar()
	Method getInitialValue$()
End Type

Type NodeGlobalObjectVarDecl<ObjGlobalRefVarDecl> Extends NodeGlobalVarDecl
	Method getVariable:NodeGlobalObjectVar()
	Method getClassName$()
End Type

Type NodeGlobalArrayVarDecl<ObjGlobalArrayVarDecl> Extends NodeGlobalVarDecl
	Method getVariable:NodeGlobalObjectVar()
	Method getDimCount%()
End Type

Type NodeConstDecl<ObjConstDecl> Extends NodeBase
	Method getLinkage%()
End Type

Type NodeBoolConstDecl<ObjBoolConstDecl> Extends NodeConstDecl
	Method getConstant:NodeIntConst()
	Method getValue%()
End Type

Type NodeIntConstDecl<ObjIntConstDecl> Extends NodeConstDecl
	Method getConstant:NodeIntConst()
	Method getValue%()
End Type

Type NodeFloatConstDecl<ObjFloatConstDecl> Extends NodeConstDecl
	Method getConstant:NodeFloatConst()
	Method getValue#()
End Type

Type NodeStringConstDecl<ObjStringConstDecl> Extends NodeConstDecl
	Method getConstant:NodeStringConst()
	Method getValue$()
End Type

Type NodeParam<ObjParam> Extends NodeBase
	Method getBaseVar<getVariable>:NodeLocalVar()
	Method getParentFuncSignature:NodeFuncSignature()
End Type

Type NodeBoolParam<ObjBoolParam> Extends NodeParam
	Method getVariable<getSpecializedVariable>:NodeLocalBoolVar()
	Method getHasDefaultValue%()
	Method getDefaultValue%()
End Type

Type NodeIntParam<ObjIntParam> Extends NodeParam
	Method getVariable<getSpecializedVariable>:NodeLocalIntVar()
	Method getHasDefaultValue%()
	Method getDefaultValue%()
End Type

Type NodeFloatParam<ObjFloatParam> Extends NodeParam
	Method getVariable<getSpecializedVariable>:NodeLocalFloatVar()
	Method getHasDefaultValue%()
	Method getDefaultValue#()
End Type

Type NodeStringParam<ObjStringParam> Extends NodeParam
	Method getVariable<getSpecializedVariable>:NodeLocalStringVar()
	Method getHasDefaultValue%()
	Method getDefaultValue$()
End Type

Type NodeObjectParam<ObjRefParam> Extends NodeParam
	Method getVariable<getSpecializedVariable>:NodeLocalObjectVar()
End Type

Type NodeArrayParam<ObjArrayParam> Extends NodeParam
	Method getVariable<getSpecializedVariable>:NodeLocalArrayVar()
End Type

Type NodeLocatorValue<ObjLocatorValue> Extends NodeExpression
End Type

Type NodeConstValue<ObjConstValue> Extends NodeExpression
	Method getConstant:NodeConst()
End Type

Type NodeLocalVarValue<ObjLocalVarValue> Extends NodeLocatorValue
	Method getVariable:NodeLocalVar()
End Type

Type NodeGlobalVarValue<ObjGlobalVarValue> Extends NodeLocatorValue
	Method getVariable:NodeGlobalVar()
End Type

Type NodeFieldValue<ObjFieldValue> Extends NodeLocatorValue
	Method getFieldVar:NodeFieldAccess()
End Type

Type NodeArrayElementValue<ObjArrayElementValue> Extends NodeLocatorValue
	Method getSubscript:NodeArraySubscript()
End Type

Type NodeUnaryExpr<ObjUnaryExpr> Extends NodeExpression
	Method getSubExpr:NodeExpression()
End Type

Type NodeBinaryExpr<ObjBinaryExpr> Extends NodeExpression
	Method getLeftExpr:NodeExpression()
	Method getRightExpr:NodeExpression()
End Type

Type NodeIntToObject<ObjIntToObject> Extends NodeUnaryExpr
	Method getTargetClassName$()
End Type

Type NodeObjectToInt<ObjObjectToInt> Extends NodeUnaryExpr
End Type

Type NodeIntToRealObject<ObjIntToRealObject> Extends NodeIntToObject
End Type

Type NodeRealObjectToInt<ObjRealObjectToInt> Extends NodeObjectToInt
	Method getClassIdExpr:NodeExpression()
End Type

Type NodeGroup<ObjGroup> Extends NodeUnaryExpr
End Type

Type NodeLogicalNot<ObjLogicalNot> Extends NodeUnaryExpr
End Type

Type NodeBitwiseNot<ObjBitwiseNot> Extends NodeUnaryExpr
End Type

Type NodeMinus<ObjMinus> Extends NodeUnaryExpr
End Type

Type NodePlus<ObjPlus> Extends NodeUnaryExpr
End Type

Type NodeMul<ObjMul> Extends NodeBinaryExpr
End Type

Type NodeDiv<ObjDiv> Extends NodeBinaryExpr
End Type

Type NodeMod<ObjMod> Extends NodeBinaryExpr
End Type

Type NodeAdd<ObjAdd> Extends NodeBinaryExpr
End Type

Type NodeSub<ObjSub> Extends NodeBinaryExpr
End Type

Type NodeShl<ObjShl> Extends NodeBinaryExpr
End Type

Type NodeShr<ObjShr> Extends NodeBinaryExpr
End Type

Type NodeLess<ObjLess> Extends NodeBinaryExpr
End Type

Type NodeLessOrEqual<ObjLessOrEqual> Extends NodeBinaryExpr
End Type

Type NodeGreater<ObjGreater> Extends NodeBinaryExpr
End Type

Type NodeGreaterOrEqual<ObjGreaterOrEqual> Extends NodeBinaryExpr
End Type

Type NodeEqual<ObjEqual> Extends NodeBinaryExpr
End Type

Type NodeNotEqual<ObjNotEqual> Extends NodeBinaryExpr
End Type

Type NodeBitwiseAnd<ObjBitwiseAnd> Extends NodeBinaryExpr
End Type

Type NodeBitwiseOr<ObjBitwiseOr> Extends NodeBinaryExpr
End Type

Type NodeBitwiseXor<ObjBitwiseXor> Extends NodeBinaryExpr
End Type

Type NodeLogicalAnd<ObjLogicalAnd> Extends NodeBinaryExpr
End Type

Type NodeLogicalOr<ObjLogicalOr> Extends NodeBinaryExpr
End Type

Type NodeFlowControlStatement<ObjFlowControlStatement> Extends NodeStatement
	Method getParentStmt:NodeFlowControlStatement()
End Type

Type NodeCaseStmt<ObjCaseStmt> Extends NodeBase
	Method getValueCount%()
	Method getValueAt:NodeLiteral(index%)
	Method getStmtList:NodeStatementList()
End Type

Type NodeDefaultCase<ObjDefaultCase> Extends NodeBase
	Method getStmtList:NodeStatementList()
End Type

Type NodeCaseList<ObjCaseList> Extends NodeBase
	Method getEmpty<isEmpty>%()
	Method getCaseCount%()
	Method getCaseAt:NodeCaseStmt(index%)
	Method getDefaultCase:NodeDefaultCase()
End Type

Type NodeSelect<ObjSelect> Extends NodeFlowControlStatement
	Method getTestExpr:NodeExpression()
	Method getCaseList:NodeCaseList()
End Type

Type NodeConditionalLoop<ObjConditionalLoop> Extends NodeFlowControlStatement
	Method getTestExpr:NodeExpression()
	Method getStmtList:NodeStatementList()
End Type

Type NodeRepeat<ObjRepeat> Extends NodeConditionalLoop
End Type

Type NodeWhile<ObjWhile> Extends NodeConditionalLoop
End Type

Type NodeIf<ObjIf> Extends NodeFlowControlStatement
	Method getTestExpr:NodeExpression()
	Method getTrueStmtList:NodeStatementList()
	Method getFalseStmtList:NodeStatementList()
End Type

Type NodeFor<ObjFor> Extends NodeConditionalLoop
	Method getVariable:NodeVar()
	Method getStartValue:NodeExpression()
	Method getEndValue:NodeExpression()
End Type

Type NodeAssign<ObjAssign> Extends NodeStatement
	Method getVariable:NodeLocator()
	Method getExpr:NodeExpression()
End Type

Type NodeEmptyLine<ObjEmptyLine> Extends NodeStatement
End Type

Type NodeExit<ObjExit> Extends NodeStatement
End Type

Type NodeReturn<ObjReturn> Extends NodeStatement
	Method getResult:NodeExpression()
End Type

Type NodeCall<ObjCall> Extends NodeExpression
	Method getFuncName$()
	Method getArgCount%()
	Method getArg:NodeExpression(index%)
End Type

Type NodeCallMth<ObjCallMth> Extends NodeCall
	Method getSelfExpr:NodeExpression()
End Type

Type NodeNew<ObjNew> Extends NodeExpression
	Method getClassName$()
End Type

Type NodeFirst<ObjFirst> Extends NodeExpression
	Method getClassName$()
End Type

Type NodeLast<ObjLast> Extends NodeExpression
	Method getClassName$()
End Type

Type NodeBefore<ObjBefore> Extends NodeExpression
	Method getExpr:NodeExpression()
End Type

Type NodeAfter<ObjAfter> Extends NodeExpression
	Method getExpr:NodeExpression()
End Type

Type NodeDelete<ObjDelete> Extends NodeStatement
	Method getExpr:NodeExpression()
End Type

Type NodeDeleteEach<ObjDeleteEach> Extends NodeStatement
	Method getClassName$()
End Type

Type NodeInsertBefore<ObjInsertBefore> Extends NodeStatement
	Method getExpr1:NodeExpression()
	Method getExpr2:NodeExpression()
End Type

Type NodeInsertAfter<ObjInsertAfter> Extends NodeStatement
	Method getExpr1:NodeExpression()
	Method getExpr2:NodeExpression()
End Type

Type NodeObjectToString<ObjObjectToString> Extends NodeExpression
	Method getExpr:NodeExpression()
End Type

Type NodeScriptCurrentContext<ObjScriptCurrentContext> Extends NodeExpression
End Type

Type NodeScriptNew<ObjScriptNew> Extends NodeNew
	Method getClassIdExpr:NodeExpression()
End Type

Type NodeScriptFirst<ObjScriptFirst> Extends NodeExpression
	Method getClassIdExpr:NodeExpression()
End Type

Type NodeScriptLast<ObjScriptLast> Extends NodeExpression
	Method getClassIdExpr:NodeExpression()
End Type

Type NodeScriptBefore<ObjScriptBefore> Extends NodeBefore
	Method getClassIdExpr:NodeExpression()
End Type

Type NodeScriptAfter<ObjScriptAfter> Extends NodeAfter
	Method getClassIdExpr:NodeExpression()
End Type

Type NodeScriptFirstSub<ObjScriptFirstSub> Extends NodeScriptFirst
End Type

Type NodeScriptLastSub<ObjScriptLastSub> Extends NodeScriptLast
End Type

Type NodeScriptBeforeSub<ObjScriptBeforeSub> Extends NodeScriptBefore
End Type

Type NodeScriptAfterSub<ObjScriptAfterSub> Extends NodeScriptAfter
End Type

Type NodeScriptDelete<ObjScriptDelete> Extends NodeDelete
End Type

Type NodeScriptDeleteEach<ObjScriptDeleteEach> Extends NodeStatement
	Method getClassIdExpr:NodeExpression()
End Type

Type NodeScriptInsertBefore<ObjScriptInsertBefore> Extends NodeInsertBefore
End Type

Type NodeScriptInsertAfter<ObjScriptInsertAfter> Extends NodeInsertAfter
End Type

Type NodeScriptObjectToString<ObjScriptObjectToString> Extends NodeObjectToString
End Type

Type NodeDiscard<ObjDiscard> Extends NodeStatement
	Method getExpr:NodeExpression()
End Type

Type NodeFuncSignature<ObjFuncSignature> Extends NodeBase
	Method getName$()
	Method getLinkage%()
	Method getParamCount%()
	Method getParamAt:NodeParam(index%)
	Method findParam:NodeParam(name$)
End Type

Type NodeBoolFuncSignature<ObjBoolFuncSignature> Extends NodeFuncSignature
End Type

Type NodeIntFuncSignature<ObjIntFuncSignature> Extends NodeFuncSignature
End Type

Type NodeFloatFuncSignature<ObjFloatFuncSignature> Extends NodeFuncSignature
End Type

Type NodeStringFuncSignature<ObjStringFuncSignature> Extends NodeFuncSignature
End Type

Type NodeObjectFuncSignature<ObjRefFuncSignature> Extends NodeFuncSignature
	Method getClassName$()
End Type

Type NodeFunc<ObjFunc> Extends NodeFlowControlStatement
	Method getLocalVarCount%()
	Method getLocalVarAt:NodeLocalVar(index%)
	Method findLocal:NodeLocalVar(name$)
	Method getStmtList:NodeStatementList()
	Method getBaseSignature:NodeFuncSignature()
End Type

Type NodeBoolFunc<ObjBoolFunc> Extends NodeFunc
	Method findParam:NodeParam(name$)
	Method getSignature:NodeBoolFuncSignature()
End Type

Type NodeIntFunc<ObjIntFunc> Extends NodeFunc
	Method findParam:NodeParam(name$)
	Method getSignature:NodeIntFuncSignature()
End Type

Type NodeFloatFunc<ObjFloatFunc> Extends NodeFunc
	Method findParam:NodeParam(name$)
	Method getSignature:NodeFloatFuncSignature()
End Type

Type NodeStringFunc<ObjStringFunc> Extends NodeFunc
	Method findParam:NodeParam(name$)
	Method getSignature:NodeStringFuncSignature()
End Type

Type NodeObjectFunc<ObjRefFunc> Extends NodeFunc
	Method findParam:NodeParam(name$)
	Method getSignature:NodeObjectFuncSignature()
End Type

Type NodeCodeModule<ObjCodeModule> Extends NodeBase
	Method getFuncCount%()
	Method getFuncAt:NodeFunc(index%)
	Method getConstCount%()
	Method getConstAt:NodeConstDecl(index%)
	Method findConst:NodeConst(name$);
	Method getGlobalVarCount%()
	Method getGlobalVarAt:NodeGlobalVarDecl(index%)
	Method findGlobal:NodeGlobalVar(name$);
	Method getClassCount%()
	Method getClassAt:NodeType(index%)
	Method getName$()
	Method getMainProg:NodeFunc()
End Type

Type NodeBoolMethod<ObjBoolMethod> Extends NodeBoolFunc
End Type

Type NodeIntMethod<ObjIntMethod> Extends NodeIntFunc
End Type

Type NodeFloatMethod<ObjFloatMethod> Extends NodeFloatFunc
End Type

Type NodeStringMethod<ObjStringMethod> Extends NodeStringFunc
End Type

Type NodeObjectMethod<ObjRefMethod> Extends NodeObjectFunc
End Type

Type NodeBoolField<ObjBoolField> Extends NodeLocalBoolVarDecl
End Type

Type NodeIntField<ObjIntField> Extends NodeLocalIntVarDecl
End Type

Type NodeFloatField<ObjFloatField> Extends NodeLocalFloatVarDecl
End Type

Type NodeStringField<ObjStringField> Extends NodeLocalStringVarDecl
End Type

Type NodeObjectField<ObjRefField> Extends NodeLocalObjectVarDecl
End Type

Type NodeType<ObjType> Extends NodeCodeModule
	Method getFieldCount%()
	Method getFieldAt:NodeLocalVarDecl(index%)
	Method getMethodCount%()
	Method getMethodAt:NodeFunc(index%)
	Method getSuperClassName$()
End Type

Type GenConfig
	Field generateAsOO%
End Type
)invgen";

// Hands out the one shared description of the embedded set, building it on the first successful
// call: the text is compiled into an engine command set, the set is looked up by its handle, and
// its classes and commands are copied into flat tables that the look-ups below read. Callers get a
// borrowed pointer they must not delete, and they have to test it, as it is null when the set
// could not be made. Only the embedded text is used here; an "invgen.bcs" that
// GeneratorScript::load reads for a rebuild has no influence on these tables.
const InvgenSet* InvgenSet::get() {
    // Being a function-local static, the pointer starts empty, keeps its object between calls and
    // releases it only when the program's statics are destroyed, so a pointer handed out earlier
    // stays good while the program runs normally.
    static std::unique_ptr<InvgenSet> made;
    // Later calls end here, which keeps the text from being compiled twice and gives every
    // successful caller the same object, so symbol pointers taken from it can be compared with
    // each other.
    if (made) return made.get();
    // The handle is a number owned by the engine's table of command sets, not a pointer, which is
    // why the set object itself has to be fetched separately further down. An edit to the text
    // that the engine rejects shows up at this call, at run time, and not when the library is
    // built.
    const KRL_CommandSet handle = KRL_CreateCommandSet(KRL_MAIN_CMD_SET_DEF_invgen);
    // Nothing has been stored in the static yet, so a failure is not remembered: the next call
    // finds it empty and tries the whole creation again. No error is set here, so whatever the
    // engine recorded while making the set is left as it is for the caller.
    if (handle == 0) return nullptr;
    // The object is filled through a local pointer first. Should an allocation throw while the
    // tables grow, the static remains empty and no caller can be given a description with only
    // some of its types.
    auto invgen = std::make_unique<InvgenSet>();
    invgen->handle_ = handle;
    // The result of the look-up is used without a test, which relies on the handle having come
    // from a successful creation just above, with nothing in between that could remove the set.
    // The reference points at the engine's own object, so no copy of the set is made.
    CommandSet& set = *engine().commandSets.find(handle)->get();
    // The flag is put on the engine's object itself, not on this description. It matters that the
    // set stays in place: set_ and the type and command tables hold plain pointers into it and own
    // nothing, so deleting the set while the description lives would leave all of them dangling.
    set.keptByEngine = true;
    invgen->set_ = &set;
    // The walk follows the engine's index order, not a sorted or name order, so the tables line up
    // with the numbering the engine gave the types. They are a snapshot: a class added to the set
    // afterwards would not appear in them.
    for (const ClassSymbol* type : invgen->set_->classesByIndex) {
        // types_ and below_ are parallel tables. Both get exactly one entry per pass, so the same
        // position in each speaks of the same type; a condition that skipped only one of the two
        // pushes would shift every later entry.
        invgen->types_.push_back(type);
        // The subtraction takes the type itself out of the count and leaves the types derived from
        // it, directly or through others. NodeConditionalLoop has NodeRepeat, NodeWhile and
        // NodeFor under it, so a subtree of 4 is stored as 3; NodeLiteral with its four literal
        // kinds gives 5 - 1 = 4; a type nobody extends, such as NodeNull, gives 0. Adding a
        // derived type to the text changes the numbers of all its ancestors without any edit here.
        invgen->below_.push_back(type->countSubtree() - 1);
    }
    // The commands are copied in the order of their ids, since command() finds one by position
    // alone: the entry at position 0 has to be the one numbered kFirstCommandNumber, and the rest
    // have to follow without gaps. Sorting or filtering this table would make numbers resolve to
    // the wrong functions.
    invgen->commands_.assign(invgen->set_->commandsById.begin(), invgen->set_->commandsById.end());
    // Publishing the object is the last step, after every table is complete, because a filled
    // static is what makes the next call return at once. The move leaves the local pointer empty,
    // so the return below has to go through the static.
    made = std::move(invgen);
    return made.get();
}

// Turns a type name from the set's text, such as "NodeIf", into the id the engine gave it, by
// asking the set itself and not the copied tables. Callers should look ids up this way and not
// write them as constants, since inserting a type into the text can renumber others. It reads
// set_, so it works only on an object that get() has filled.
int InvgenSet::typeId(std::string_view name) const {
    const ClassSymbol* type = set_->findClass(name, false);
    // An unknown name is not an error here: the result is -1 and no error code is set by this
    // function. Test for it before using the result as a table position, where it would lie in
    // front of the first entry.
    return type ? type->index : -1;
}

// Finds the function symbol behind an engine command number by turning the number into a position
// in the table filled by get(), so the cost is the same for any number. A number outside the set's
// own range gives null, which lets a caller pass one that may belong elsewhere and test the
// answer. The symbol belongs to the command set and must not be deleted.
const FuncSymbol* InvgenSet::command(int number) const {
    // Command numbers start at kFirstCommandNumber and positions at 0: the number
    // kFirstCommandNumber + 2 gives position 2, the third command. The difference stays a signed
    // int so that a number below the start comes out negative and can be recognised.
    const int at = number - kFirstCommandNumber;
    // Both ends need their test. kFirstCommandNumber - 1 gives -1, which the cast below would turn
    // into a huge unsigned position, and kFirstCommandNumber + commandCount() gives a position one
    // past the last command. The highest number accepted is therefore kFirstCommandNumber +
    // commandCount() - 1.
    if (at < 0 || at >= commandCount()) return nullptr;
    // The cast cannot change the value, as negative positions have already been turned away, and
    // the unchecked subscript depends on the range test before it.
    return commands_[static_cast<std::size_t>(at)];
}

}  // namespace kestrel
