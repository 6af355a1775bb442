// NativeCode: one LLVM function per native method with typed parameters and result (q9t<n>), one
// entry per method in the form every caller of the program uses (q9m<n>: the environment, the
// parameter block, the count), all in one module optimised and emitted as an object. Value records
// are 264-byte slots of the frame, undefined at entry and released at the method's end; every
// service that can raise an error leaves the environment's stop flag, after which the method goes
// to its end.
#include "platform/libraries/compiler/NativeCode.h"

#include <llvm/IR/IRBuilder.h>
#include <llvm/IR/LLVMContext.h>
#include <llvm/IR/LegacyPassManager.h>
#include <llvm/IR/Module.h>
#include <llvm/IR/Verifier.h>
#include <llvm/MC/TargetRegistry.h>
#include <llvm/Passes/PassBuilder.h>
#include <llvm/Support/Host.h>
#include <llvm/Support/TargetSelect.h>
#include <llvm/Support/raw_ostream.h>
#include <llvm/Target/TargetMachine.h>
#include <llvm/Target/TargetOptions.h>

#include <map>
#include <memory>

#include "platform/host/CompilerLibraryInterface.h"

namespace q9c {

namespace {

// Held values are moved whole at this size, whatever they contain. The code relies on a tag in
// byte 0 and a payload starting at byte 2, so loads and stores of a double, a count or a handle
// inside a record claim an alignment of 2 and not their natural one.
constexpr uint64_t kValueSize = 264;   // the value record, rounded up
// Slot k starts at 260 * k, so slot 1 is at 260 and slot 2 at 520. As 260 is no multiple of 8, a
// record inside a block cannot be taken as 8-byte aligned, unlike the records of the frame.
constexpr uint64_t kBlockSlot = 260;   // a slot of the program's parameter blocks
constexpr uint8_t kTagReal = 1, kTagText = 2, kTagBoolean = 6, kTagInteger = 8, kTagLong = 9, kTagUndefined = 5;
constexpr uint64_t kReferenceSize = 64;  // a variable reference, rounded up
constexpr uint8_t kTagRealArray = 14, kTagLongArray = 16;
constexpr double kForTolerance = 0.000001;

// The static type here is that of the generated value, not the inferred type of the expression:
// whatever is held as a record travels as kValue, even when it is known to be a text. Code that
// wants to know about texts has to look at Expr::ty or Slot::ty instead.
struct R {
  Ty ty = Ty::kValue;
  llvm::Value* v = nullptr;  // a number or Boolean, or the address of a value record (owned temporary)
};

// A named place of the method: a local, a parameter, or the result as parameter 0. ty decides how
// ptr is read, so a load or store must go through Native(ty) unless HeldAsValue(ty) holds.
struct Slot {
  Ty ty;
  llvm::Value* ptr;  // alloca of the native type, or of a value record
};

// Emits LLVM IR for the methods one function at a time. The f members from fMethod on are the
// state of the function being built and are reset by DefineTyped and DefineEntry. B stands where
// the next instruction goes; many helpers, such as CheckStop, leave it in a new block, so a caller
// must ask for the current block again and not remember an earlier one.
class Generator {
 public:
  Generator(llvm::Module& module, const std::vector<Method>& methods, bool rangeChecking)
      : M(module), C(module.getContext()), B(C), fMethods(methods), fRange(rangeChecking) {
    i8 = B.getInt8Ty();
    i32 = B.getInt32Ty();
    f64 = B.getDoubleTy();
    ptr = B.getInt8PtrTy();
    // The map points into the caller's vector, which therefore must outlive the generator and must
    // not grow or be reordered while it works.
    for (const Method& m : methods) fByNumber[m.number] = &m;
  }

  // All typed functions exist before any body is written, so a method can call itself or one that
  // comes later in the list. Methods kept for the interpreter get no function and no entry in
  // fTyped.
  void Declare() {
    for (const Method& m : fMethods) {
      if (!m.native) continue;
      // Internal linkage leaves the optimiser free to inline a typed function or change how it is
      // called; the outside reaches it through the external q9m function.
      fTyped[m.number] = llvm::Function::Create(TypedType(m), llvm::Function::InternalLinkage,
                                                "q9t" + std::to_string(m.number), M);
    }
  }

  void Define() {
    for (const Method& m : fMethods) {
      if (!m.native) continue;
      DefineTyped(m);
      DefineEntry(m);
    }
  }

 private:
  // ---- types
  llvm::Type* Native(Ty t) {
    switch (t) {
      case Ty::kReal: return f64;
      case Ty::kLong: return i32;
      case Ty::kBoolean: return i8;
      default: return ptr;
    }
  }
  // The argument order is the environment, then the address for the result if that is held as a
  // record, then the parameters from $1. For a text result and one long parameter this gives
  // void(ptr, ptr, i32); for a real result, double(ptr, i32). DefineTyped, CallNative and
  // DefineEntry all rely on this order.
  llvm::FunctionType* TypedType(const Method& m) {
    std::vector<llvm::Type*> args{ptr};
    const Ty result = m.params[0];
    const bool valueResult = HeldAsValue(result);
    if (valueResult) args.push_back(ptr);
    for (size_t k = 1; k < m.params.size(); ++k) args.push_back(Native(m.params[k]));
    return llvm::FunctionType::get(valueResult ? B.getVoidTy() : Native(result), args, false);
  }

  // ---- frame
  llvm::Value* NewValue() {
    // A separate builder appends to the entry block, which gets its closing branch after the whole
    // body has been generated. The slot is thus allocated once per call of the function, even when
    // the code asking for it sits inside a loop, and its address is valid in every later block.
    llvm::IRBuilder<> at(fEntry);
    llvm::AllocaInst* a = at.CreateAlloca(llvm::ArrayType::get(i8, kValueSize));
    a->setAlignment(llvm::Align(8));
    llvm::Value* p = at.CreateBitCast(a, ptr);
    // Only the head of the record is set, not all 264 bytes. The undefined tag has to be in place
    // from the start, because an early jump to the exit block releases every slot in fValues,
    // including those the method had not reached yet.
    at.CreateMemSet(p, at.getInt8(0), 16, llvm::MaybeAlign(8));
    at.CreateStore(at.getInt8(kTagUndefined), p);
    fValues.push_back(p);
    return p;
  }
  llvm::Value* NewNative(Ty t) {
    llvm::IRBuilder<> at(fEntry);
    llvm::Value* a = at.CreateAlloca(Native(t));
    // A number or Boolean starts as zero, so reading a local before its first assignment gives 0
    // and not an arbitrary stack value.
    at.CreateStore(llvm::Constant::getNullValue(Native(t)), a);
    return a;
  }
  llvm::Value* Temp() {
    llvm::Value* t = NewValue();
    // A temporary is in both lists: FlushTemps releases it at the end of its use, and the exit
    // block releases it again for the case where the method stopped in between. The release
    // service thus also meets records that were released before.
    fTemps.push_back(t);
    return t;
  }

  llvm::Value* Field(llvm::Value* base, uint64_t offset, llvm::Type* t) {
    llvm::Value* at = B.CreateConstInBoundsGEP1_64(i8, base, offset);
    return B.CreateBitCast(at, t->getPointerTo());
  }

  // ---- services
  llvm::Value* Service(int32_t slot, llvm::Type* result, std::vector<llvm::Value*> args) {
    std::vector<llvm::Type*> types;
    for (llvm::Value* a : args) types.push_back(a->getType());
    llvm::FunctionType* ft = llvm::FunctionType::get(result, types, false);
    llvm::Value* table = B.CreateLoad(ptr->getPointerTo(), Field(fEnv, 0, ptr->getPointerTo()));
    llvm::Value* entry = B.CreateLoad(ptr, B.CreateConstInBoundsGEP1_64(ptr, table, uint64_t(slot)));
    return B.CreateCall(ft, B.CreateBitCast(entry, ft->getPointerTo()), args);
  }
  void CheckStop() {
    // Byte 20 of the environment is the stop flag. Code emitted after this call runs only with the
    // flag at 0; otherwise control goes to the exit block, where the slots of the frame are
    // released, so nothing has to be cleaned up before the check.
    llvm::Value* stop = B.CreateLoad(i8, Field(fEnv, 20, i8));
    llvm::BasicBlock* go = llvm::BasicBlock::Create(C, "go", fF);
    B.CreateCondBr(B.CreateICmpNE(stop, B.getInt8(0)), fExit, go);
    B.SetInsertPoint(go);
  }
  void Release(llvm::Value* value) { Service(kRtReleaseValue, B.getVoidTy(), {value}); }
  // Overwrites the tag without freeing anything. It is for a record whose content now belongs to
  // someone else, so that the later release of this slot does not free it a second time.
  void Forget(llvm::Value* value) { B.CreateStore(B.getInt8(kTagUndefined), value); }
  // Emits the releases at the current position and empties the list. It has to be called before
  // control splits, or the releases would land on one path while the temporaries were filled on
  // both.
  void FlushTemps() {
    for (llvm::Value* t : fTemps) Release(t);
    fTemps.clear();
  }
  void LoopCheck() {
    // Offset 16 holds a countdown shared through the environment, which spares a service call on
    // most rounds. With 2 left, the round stores 1 and goes on; with 1 left, it stores 0 and asks
    // the service, whose nonzero answer ends the method.
    llvm::Value* budgetAt = Field(fEnv, 16, i32);
    llvm::Value* left = B.CreateSub(B.CreateLoad(i32, budgetAt), B.getInt32(1));
    B.CreateStore(left, budgetAt);
    llvm::BasicBlock* look = llvm::BasicBlock::Create(C, "look", fF);
    llvm::BasicBlock* on = llvm::BasicBlock::Create(C, "on", fF);
    B.CreateCondBr(B.CreateICmpSLE(left, B.getInt32(0)), look, on);
    B.SetInsertPoint(look);
    llvm::Value* stop = Service(kRtLoopCheck, i32, {fEnv});
    B.CreateCondBr(B.CreateICmpNE(stop, B.getInt32(0)), fExit, on);
    B.SetInsertPoint(on);
  }

  // ---- conversions
  void Box(const R& r, llvm::Value* into) {
    switch (r.ty) {
      case Ty::kReal:
        B.CreateStore(B.getInt8(kTagReal), into);
        B.CreateStore(B.getInt8(0), Field(into, 1, i8));
        B.CreateAlignedStore(r.v, Field(into, 2, f64), llvm::MaybeAlign(2));
        break;
      case Ty::kLong:
        B.CreateStore(B.getInt8(kTagLong), into);
        B.CreateStore(B.getInt8(0), Field(into, 1, i8));
        B.CreateAlignedStore(r.v, Field(into, 2, i32), llvm::MaybeAlign(2));
        break;
      case Ty::kBoolean:
        B.CreateStore(B.getInt8(kTagBoolean), into);
        B.CreateStore(B.getInt8(0), Field(into, 1, i8));
        B.CreateStore(r.v, Field(into, 2, i8));
        break;
      default:
        // A temporary moved: its bytes go, it is left undefined.
        B.CreateMemCpy(into, llvm::MaybeAlign(2), r.v, llvm::MaybeAlign(2), kValueSize);
        Forget(r.v);
        break;
    }
  }
  // A value already in a record is handed back as it is, not copied; it may be a variable's own
  // record when it came from Operand. A number or Boolean gets a fresh temporary that lasts until
  // the next FlushTemps.
  llvm::Value* Boxed(const R& r) {
    if (HeldAsValue(r.ty)) return r.v;
    llvm::Value* t = Temp();
    Box(r, t);
    return t;
  }
  llvm::Value* ToReal(const R& r) {
    if (r.ty == Ty::kReal) return r.v;
    if (r.ty == Ty::kLong) return B.CreateSIToFP(r.v, f64);
    // Boolean and held values are converted by the runtime, which may refuse them; the stop check
    // follows at once so that x is not used after an error.
    llvm::Value* x = Service(kRtValueToReal, f64, {fEnv, Boxed(r)});
    CheckStop();
    return x;
  }
  // Rounds to the nearest whole number, with ties going to the even one in the default rounding
  // mode: 2.5 gives 2, 3.5 gives 4, 2.7 gives 3. Store uses Truncate instead, which cuts 2.7 to 2.
  llvm::Value* Round(llvm::Value* real) {
    llvm::Function* rint = llvm::Intrinsic::getDeclaration(&M, llvm::Intrinsic::rint, {f64});
    // A conversion of a value outside the 32-bit range has no defined result in LLVM, so it is
    // clamped first: 3000000000.0 becomes 2147483647. A NaN loses against the bound in maxnum and
    // ends as -2147483648.
    llvm::Value* clamped = B.CreateMinNum(B.CreateMaxNum(B.CreateCall(rint, {real}), llvm::ConstantFP::get(f64, -2147483648.0)),
                                          llvm::ConstantFP::get(f64, 2147483647.0));
    return B.CreateFPToSI(clamped, i32);
  }
  llvm::Value* ToLong(const R& r) {
    if (r.ty == Ty::kLong) return r.v;
    if (r.ty == Ty::kReal) return Round(r.v);
    llvm::Value* x = Service(kRtValueToLong, i32, {fEnv, Boxed(r)});
    CheckStop();
    return x;
  }
  llvm::Value* ToBoolean(const R& r) {
    if (r.ty == Ty::kBoolean) return r.v;
    llvm::Value* x = Service(kRtValueToBoolean, i8, {fEnv, Boxed(r)});
    CheckStop();
    return x;
  }
  // For any held type the answer is labelled kValue, even if a text was asked for: no conversion
  // takes place, the value is just put into a record.
  R As(const R& r, Ty t) {
    switch (t) {
      case Ty::kReal: return {t, ToReal(r)};
      case Ty::kLong: return {t, ToLong(r)};
      case Ty::kBoolean: return {t, ToBoolean(r)};
      default: return {Ty::kValue, Boxed(r)};
    }
  }

  // ---- expressions
  llvm::Value* NameConstant(const std::string& name) {
    std::string pascal(1, char(name.size() > 255 ? 255 : name.size()));
    pascal += name.substr(0, 255);
    return B.CreateGlobalStringPtr(pascal);
  }

  // Slots are made at first use, whichever statement that is; a name without an inferred type
  // becomes a general value. The reference returned stays good while further locals are added,
  // because a std::map does not move its elements. For, Command and RunLineWithLocals depend on
  // that.
  Slot& Local(const std::string& name) {
    auto found = fLocals.find(name);
    if (found != fLocals.end()) return found->second;
    auto declared = fMethod->locals.find(name);
    Ty t = declared == fMethod->locals.end() ? Ty::kValue : declared->second;
    Slot s{t, HeldAsValue(t) ? NewValue() : NewNative(t)};
    return fLocals.emplace(name, s).first->second;
  }

  R Read(const Slot& s) {
    if (!HeldAsValue(s.ty)) return {s.ty, B.CreateLoad(Native(s.ty), s.ptr)};
    // A held variable is copied, so the caller owns the result and may move it away. This is what
    // makes assigning a variable to itself work: the copy exists before Store releases the old
    // content.
    llvm::Value* t = Temp();
    Service(kRtCopyValue, B.getVoidTy(), {fEnv, s.ptr, t});
    CheckStop();
    return {Ty::kValue, t};
  }

  // The address of an element of a local array, the method stopped when it is outside.
  llvm::Value* Element(const std::string& name, const Expr& index) {
    Slot& array = Local(name);
    llvm::Value* i = ToLong(Eval(index));
    const bool real = array.ty == Ty::kRealArray;
    const uint8_t tag = real ? kTagRealArray : kTagLongArray;
    // An array record has its element count at offset 2 and a handle to its elements at offset 6.
    // The tag is compared at run time too, because the variable may not have been declared yet and
    // then holds no array.
    llvm::Value* count = B.CreateAlignedLoad(i32, Field(array.ptr, 2, i32), llvm::MaybeAlign(2));
    llvm::Value* fits = B.CreateAnd(B.CreateICmpEQ(B.CreateLoad(i8, array.ptr), B.getInt8(tag)),
                                    B.CreateAnd(B.CreateICmpSGE(i, B.getInt32(0)), B.CreateICmpSLE(i, count)));
    llvm::BasicBlock* fast = llvm::BasicBlock::Create(C, "element", fF);
    llvm::BasicBlock* slow = llvm::BasicBlock::Create(C, "outside", fF);
    llvm::BasicBlock* done = llvm::BasicBlock::Create(C, "found", fF);
    B.CreateCondBr(fits, fast, slow);
    B.SetInsertPoint(fast);
    // The handle is a pointer to the pointer to the elements, so two loads are needed. Both are
    // done anew at each access, as the elements may have moved since the last one.
    llvm::Value* handle = B.CreateAlignedLoad(ptr->getPointerTo(), Field(array.ptr, 6, ptr->getPointerTo()), llvm::MaybeAlign(2));
    llvm::Value* block = B.CreateLoad(ptr, handle);
    // Element 0 is at the start of the block and takes up a full place: element 3 is at byte 24 in
    // a real array and at byte 12 in a long integer array.
    llvm::Value* at = B.CreateInBoundsGEP(i8, block, B.CreateMul(B.CreateSExt(i, B.getInt64Ty()), B.getInt64(real ? 8 : 4)));
    B.CreateBr(done);
    B.SetInsertPoint(slow);
    llvm::Value* checked = Service(kRtAccessElement, ptr, {fEnv, array.ptr, i, B.getInt32(tag)});
    CheckStop();
    // CheckStop has moved the builder on to a new block, and it is that block, not slow, which
    // branches to done. The phi node must name the real predecessor or the module does not verify.
    llvm::BasicBlock* slowEnd = B.GetInsertBlock();
    B.CreateBr(done);
    B.SetInsertPoint(done);
    llvm::PHINode* phi = B.CreatePHI(ptr, 2);
    phi->addIncoming(at, fast);
    phi->addIncoming(checked, slowEnd);
    return phi;
  }

  R Call(const Expr& e) {
    auto found = fByNumber.find(e.number);
    const Method* callee = found == fByNumber.end() ? nullptr : found->second;
    if (callee && callee->native) return CallNative(e, *callee);
    const size_t n = e.kids.size();
    llvm::Value* args = llvm::ConstantPointerNull::get(llvm::cast<llvm::PointerType>(ptr));
    std::vector<R> values;
    // All arguments are evaluated before the first one is moved into the block. If a later one
    // stops the method, the earlier ones are still temporaries of this frame and are released at
    // the exit; the block itself is not in fValues.
    for (const Expr& k : e.kids) values.push_back(Eval(k));
    if (n > 0) {
      llvm::IRBuilder<> at(fEntry);
      llvm::AllocaInst* a = at.CreateAlloca(llvm::ArrayType::get(i8, kBlockSlot * n));
      a->setAlignment(llvm::Align(8));
      args = B.CreateBitCast(a, ptr);
      // This block has no place for the result: $1 is in slot 0, $2 in slot 1. The result goes to
      // a separate record, unlike the block that a q9m function receives, where slot 0 is the
      // result.
      for (size_t k = 0; k < n; ++k) Box(values[k], B.CreateConstInBoundsGEP1_64(i8, args, kBlockSlot * k));
    }
    llvm::Value* result = Temp();
    Service(kRtCallMethod, B.getVoidTy(), {fEnv, B.getInt32(e.number), args, B.getInt32(int32_t(n)), result});
    CheckStop();
    return {Ty::kValue, result};
  }

  // Calls the typed function directly, without a parameter block. Arguments are converted to the
  // callee's inferred types in the caller, and held ones are handed over together with their
  // content.
  R CallNative(const Expr& e, const Method& callee) {
    llvm::Function* f = fTyped[callee.number];
    std::vector<llvm::Value*> args{fEnv};
    const Ty result = callee.params[0];
    llvm::Value* out = nullptr;
    if (HeldAsValue(result)) {
      out = Temp();
      args.push_back(out);
    }
    std::vector<llvm::Value*> moved;
    for (size_t k = 1; k < callee.params.size(); ++k) {
      const Ty want = callee.params[k];
      if (k - 1 < e.kids.size()) {
        R given = As(Eval(e.kids[k - 1]), HeldAsValue(want) ? Ty::kValue : want);
        args.push_back(given.v);
        if (HeldAsValue(want)) moved.push_back(given.v);
      } else if (HeldAsValue(want)) {
        // A parameter the caller left out arrives as an undefined record, or as zero when it is a
        // number or Boolean. A callee with $1 and $2 called with one argument thus still gets
        // both.
        llvm::Value* t = Temp();
        args.push_back(t);
        moved.push_back(t);
      } else {
        args.push_back(llvm::Constant::getNullValue(Native(want)));
      }
    }
    // Arguments beyond the callee's parameters are not passed on, but they are still evaluated
    // because they can have effects, such as calling another method.
    for (size_t k = callee.params.size() - 1; k < e.kids.size(); ++k) Eval(e.kids[k]);
    llvm::Value* r = B.CreateCall(f, args);
    // The callee took the values it was given.
    for (llvm::Value* v : moved) Forget(v);
    CheckStop();
    if (out) return {Ty::kValue, out};
    return {result, r};
  }

  // A built-in command called through the runtime table: the call block (two free words, the
  // result, one slot per parameter) holds each value evaluated in order and fitted to the kinds its
  // syntax tries, and each reference to a variable; the locals so named are lent for the call, the
  // native ones boxed and read back afterwards. A procedure's result slot starts as the integer 0.
  R Command(const Expr& e, bool statement) {
    const size_t n = e.kids.size();
    llvm::IRBuilder<> at(fEntry);
    llvm::AllocaInst* blockAlloca = at.CreateAlloca(llvm::ArrayType::get(ptr, 2 + n));
    blockAlloca->setAlignment(llvm::Align(8));
    llvm::Value* block = at.CreateBitCast(blockAlloca, ptr->getPointerTo());
    llvm::Value* count = B.getInt32(int32_t(n));
    std::vector<std::pair<const Expr*, llvm::Value*>> lentLocals;
    for (size_t k = 0; k < n; ++k) {
      const Expr& kid = e.kids[k];
      // Word 1 of the block points to the result and word 2 + k to parameter k, counted from 0, so
      // the first parameter is in word 2.
      llvm::Value* slot = B.CreateConstInBoundsGEP1_64(ptr, block, 2 + k);
      if (e.shapes[k].kind == ParamClass::kReference) {
        llvm::AllocaInst* refAlloca = at.CreateAlloca(llvm::ArrayType::get(i8, kReferenceSize));
        refAlloca->setAlignment(llvm::Align(8));
        llvm::Value* reference = at.CreateBitCast(refAlloca, ptr);
        // The scope is 0 for a local, 1 for a process variable and 2 otherwise. The reference
        // carries the name, not the address, which is why the locals named have to be lent to the
        // command with their names below.
        const int32_t scope = kid.kind == Expr::kLocal ? 0 : kid.kind == Expr::kProcess ? 1 : 2;
        Service(kRtMakeReference, B.getVoidTy(), {fEnv, B.getInt32(scope), NameConstant(kid.text), reference});
        B.CreateStore(reference, slot);
        if (kid.kind == Expr::kLocal) lentLocals.emplace_back(&kid, nullptr);
        continue;
      }
      llvm::Value* v = Boxed(Eval(kid));
      Service(kRtFitParameter, i32, {fEnv, v, B.getInt32(e.shapes[k].valueKinds)});
      CheckStop();
      B.CreateStore(v, slot);
    }
    llvm::Value* result = Temp();
    if (statement) {
      B.CreateStore(B.getInt8(kTagInteger), result);
      B.CreateStore(B.getInt8(0), Field(result, 1, i8));
      B.CreateAlignedStore(B.getInt16(0), Field(result, 2, B.getInt16Ty()), llvm::MaybeAlign(2));
    }
    B.CreateStore(result, B.CreateConstInBoundsGEP1_64(ptr, block, 1));
    // The locals lent: their records (a native one boxed for the call), by name.
    const size_t lent = lentLocals.size();
    llvm::Value* names = llvm::ConstantPointerNull::get(llvm::cast<llvm::PointerType>(ptr->getPointerTo()));
    llvm::Value* values = names;
    std::vector<std::pair<Slot*, llvm::Value*>> boxed;
    if (lent > 0) {
      names = at.CreateAlloca(ptr, at.getInt32(uint32_t(lent)));
      values = at.CreateAlloca(ptr, at.getInt32(uint32_t(lent)));
      for (size_t k = 0; k < lent; ++k) {
        Slot& local = Local(lentLocals[k].first->text);
        llvm::Value* record = local.ptr;
        if (!HeldAsValue(local.ty)) {
          record = Temp();
          // The runtime cannot work on a bare number in the frame, so a native local is boxed into
          // a temporary for the call. A local held as a record is lent directly, and changes made
          // to it by the command need no copying back.
          Box({local.ty, B.CreateLoad(Native(local.ty), local.ptr)}, record);
          boxed.emplace_back(&local, record);
        }
        B.CreateStore(NameConstant(lentLocals[k].first->text), B.CreateConstInBoundsGEP1_64(ptr, names, k));
        B.CreateStore(record, B.CreateConstInBoundsGEP1_64(ptr, values, k));
      }
    }
    Service(kRtCommandCall, B.getVoidTy(),
            {fEnv, B.getInt32(fLine), B.CreateBitCast(block, ptr), count, B.getInt32(e.number),
             B.getInt32(int32_t(lent)), names, values});
    // Store brings the value back to the local's own type: if the command left 2.7 for a long
    // integer local, the local becomes 2.
    for (auto& [local, record] : boxed) Store(*local, {Ty::kValue, record});
    CheckStop();
    return {Ty::kValue, result};
  }

  R Compare(uint8_t op, llvm::Value* a, llvm::Value* b) {
    // Reals are compared with the tolerance at offset 8 of the environment. If that were 0.01,
    // then 1.0 and 1.005 would be equal, neither less nor greater, and both <= and >= would hold.
    llvm::Value* eps = B.CreateLoad(f64, Field(fEnv, 8, f64));
    llvm::Value* c = nullptr;
    switch (op) {
      case 4: c = B.CreateFCmpOGT(B.CreateFSub(b, a), eps); break;
      case 5: c = B.CreateFCmpOGT(B.CreateFSub(a, b), eps); break;
      case 6:
      case 7: {
        llvm::Function* fabs = llvm::Intrinsic::getDeclaration(&M, llvm::Intrinsic::fabs, {f64});
        c = B.CreateFCmpOLE(B.CreateCall(fabs, {B.CreateFSub(b, a)}), eps);
        if (op == 7) c = B.CreateNot(c);
        break;
      }
      // Less-or-equal is the negation of greater, so it agrees with the tolerance used by the
      // other comparisons. With a NaN the ordered comparisons fail: codes 4, 5 and 6 give 0, while
      // 7, 11 and 12 give 1.
      case 11: c = B.CreateNot(B.CreateFCmpOGT(B.CreateFSub(a, b), eps)); break;
      default: c = B.CreateNot(B.CreateFCmpOGT(B.CreateFSub(b, a), eps)); break;
    }
    return {Ty::kBoolean, B.CreateZExt(c, i8)};
  }

  // An operand read where it lies: the operators take their operands without keeping them, so a
  // local or parameter held as a value is lent, not copied.
  R Operand(const Expr& e) {
    if (e.kind == Expr::kLocal || e.kind == Expr::kParameter) {
      const Slot& s = e.kind == Expr::kLocal ? Local(e.text) : fParams[size_t(e.number)];
      // The address belongs to the variable. Such a result must not reach Store or Box, which
      // would move the content out and leave the variable undefined.
      if (HeldAsValue(s.ty)) return {Ty::kValue, s.ptr};
    }
    return Eval(e);
  }

  // Picks machine instructions when both operand types are known numbers or Booleans and leaves
  // the rest to the runtime. Both operands are evaluated before the operator is looked at, so
  // "and" and "or" on Booleans do not skip the second one.
  R Binary(const Expr& e) {
    R a = Operand(e.kids[0]);
    R b = Operand(e.kids[1]);
    const uint8_t op = e.op;
    const bool comparison = (op >= 4 && op <= 7) || op == 11 || op == 12;
    if (a.ty == Ty::kLong && b.ty == Ty::kLong) {
      switch (op) {
        // Long integer arithmetic wraps at 32 bits: 2147483647 + 1 gives -2147483648. No overflow
        // flag is put on the instruction, so the optimiser cannot assume that it does not happen.
        case 0: return {Ty::kLong, B.CreateAdd(a.v, b.v)};
        case 1: return {Ty::kLong, B.CreateSub(a.v, b.v)};
        case 3: return {Ty::kLong, B.CreateMul(a.v, b.v)};
        // Dividing two long integers gives a real: 7 / 2 is 3.5. Dividing by zero follows the
        // floating-point rules and yields an infinity or a NaN, not a trap.
        case 2: return {Ty::kReal, B.CreateFDiv(B.CreateSIToFP(a.v, f64), B.CreateSIToFP(b.v, f64))};
        case 8: return {Ty::kLong, B.CreateAnd(a.v, b.v)};
        case 9: return {Ty::kLong, B.CreateOr(a.v, b.v)};
        case 18: return {Ty::kLong, B.CreateXor(a.v, b.v)};
        default: break;
      }
      if (comparison) {
        llvm::CmpInst::Predicate p = op == 4 ? llvm::CmpInst::ICMP_SLT : op == 5 ? llvm::CmpInst::ICMP_SGT
                                     : op == 6 ? llvm::CmpInst::ICMP_EQ : op == 7 ? llvm::CmpInst::ICMP_NE
                                     : op == 11 ? llvm::CmpInst::ICMP_SLE : llvm::CmpInst::ICMP_SGE;
        return {Ty::kBoolean, B.CreateZExt(B.CreateICmp(p, a.v, b.v), i8)};
      }
    } else if (IsNumber(a.ty) && IsNumber(b.ty)) {
      llvm::Value* x = ToReal(a);
      llvm::Value* y = ToReal(b);
      switch (op) {
        case 0: return {Ty::kReal, B.CreateFAdd(x, y)};
        case 1: return {Ty::kReal, B.CreateFSub(x, y)};
        case 2: return {Ty::kReal, B.CreateFDiv(x, y)};
        case 3: return {Ty::kReal, B.CreateFMul(x, y)};
        default: break;
      }
      if (comparison) return Compare(op, x, y);
      // An operator without a case above is left to the runtime below. Both operands go there as
      // reals, including the one that was a long integer.
      a = {Ty::kReal, x};
      b = {Ty::kReal, y};
    } else if (a.ty == Ty::kBoolean && b.ty == Ty::kBoolean) {
      switch (op) {
        case 8: return {Ty::kBoolean, B.CreateAnd(a.v, b.v)};
        case 9: return {Ty::kBoolean, B.CreateOr(a.v, b.v)};
        case 6: return {Ty::kBoolean, B.CreateZExt(B.CreateICmpEQ(a.v, b.v), i8)};
        case 7: return {Ty::kBoolean, B.CreateZExt(B.CreateICmpNE(a.v, b.v), i8)};
        default: break;
      }
    }
    // The inferred types of the two expressions are asked, because a and b are labelled kValue
    // even when they are texts. The service takes the right operand first, then the left one, then
    // the destination.
    if (op == 0 && e.kids[0].ty == Ty::kText && e.kids[1].ty == Ty::kText) {
      llvm::Value* result = Temp();
      Service(kRtConcatTexts, B.getVoidTy(), {Boxed(b), Boxed(a), result});
      return {Ty::kValue, result};
    }
    // Every other pair: the interpreter's own operator.
    llvm::Value* left = Boxed(a);
    llvm::Value* right = Boxed(b);
    llvm::Value* result = Temp();
    Service(kRtApplyOperator, B.getVoidTy(), {fEnv, B.getInt32(op), left, right, result});
    CheckStop();
    R r{Ty::kValue, result};
    // The runtime answers with a record. Where inference settled on a number or Boolean, it is
    // unpacked here, so that the surrounding expression can go on with machine instructions.
    if (!HeldAsValue(e.ty)) return As(r, e.ty);
    return r;
  }

  // Generates the code of an expression in the order its parts are evaluated and returns where the
  // value is. A held result is a temporary owned by this frame; a number or Boolean is a plain
  // LLVM value.
  R Eval(const Expr& e) {
    switch (e.kind) {
      case Expr::kConstant:
        if (e.constant == Ty::kReal) return {Ty::kReal, llvm::ConstantFP::get(f64, e.real)};
        if (e.constant == Ty::kLong) return {Ty::kLong, B.getInt32(uint32_t(e.longValue))};
        {
          llvm::Value* t = Temp();
          Service(kRtTextConstant, B.getVoidTy(),
                  {fEnv, B.CreateGlobalStringPtr(e.text), B.getInt32(int32_t(e.text.size())), t});
          return {Ty::kValue, t};
        }
      case Expr::kLocal: return Read(Local(e.text));
      case Expr::kParameter: return Read(fParams[size_t(e.number)]);
      case Expr::kProcess:
      case Expr::kInterprocess: {
        llvm::Value* t = Temp();
        Service(kRtGetVariable, B.getVoidTy(),
                {fEnv, B.getInt32(e.kind == Expr::kProcess ? 1 : 2), NameConstant(e.text), t});
        CheckStop();
        return {Ty::kValue, t};
      }
      case Expr::kElement: {
        const bool real = Local(e.text).ty == Ty::kRealArray;
        llvm::Value* at = Element(e.text, e.kids[0]);
        return {real ? Ty::kReal : Ty::kLong, B.CreateLoad(real ? f64 : i32, B.CreateBitCast(at, (real ? f64 : i32)->getPointerTo()))};
      }
      case Expr::kCall: {
        R r = Call(e);
        // An unknown or interpreted method answers with a record. If inference expects a number or
        // Boolean from this call, the record is converted here, with the stop check that goes with
        // it.
        if (!HeldAsValue(e.ty) && HeldAsValue(r.ty)) return As(r, e.ty);
        return r;
      }
      case Expr::kNegate: {
        R x = Eval(e.kids[0]);
        if (x.ty == Ty::kReal) return {Ty::kReal, B.CreateFNeg(x.v)};
        if (x.ty == Ty::kLong) return {Ty::kLong, B.CreateNeg(x.v)};
        // For a value whose type is not known, the negation is a subtraction from 0 with operator
        // code 1, the same code Binary uses, so the runtime decides what the operand's type
        // allows.
        llvm::Value* zero = Boxed({Ty::kLong, B.getInt32(0)});
        llvm::Value* right = Boxed(x);
        llvm::Value* result = Temp();
        Service(kRtApplyOperator, B.getVoidTy(), {fEnv, B.getInt32(1), zero, right, result});
        CheckStop();
        return {Ty::kValue, result};
      }
      case Expr::kBinary: return Binary(e);
      case Expr::kCommand: return Command(e, false);
    }
    return {Ty::kValue, Temp()};
  }

  // ---- statements
  // A real stored into a long integer variable is cut toward zero, as the interpreter stores it into
  // a variable of fixed type.
  llvm::Value* Truncate(llvm::Value* real) {
    llvm::Value* clamped = B.CreateMinNum(B.CreateMaxNum(real, llvm::ConstantFP::get(f64, -2147483648.0)),
                                          llvm::ConstantFP::get(f64, 2147483647.0));
    return B.CreateFPToSI(clamped, i32);
  }

  // Puts a value into a variable and converts it to the variable's fixed type. For held types the
  // new record is complete before the old one is released, then its content is moved in and the
  // source is left undefined.
  void Store(Slot& s, const R& value) {
    if (s.ty == Ty::kLong && value.ty != Ty::kLong) {
      // Anything but a long integer goes through a real and is cut. A general value that holds a
      // long integer survives this exactly, as a double represents every 32-bit whole number.
      B.CreateStore(Truncate(ToReal(value)), s.ptr);
      return;
    }
    if (!HeldAsValue(s.ty)) {
      B.CreateStore(As(value, s.ty).v, s.ptr);
      return;
    }
    llvm::Value* v = Boxed(value);
    Release(s.ptr);
    Box({Ty::kValue, v}, s.ptr);
  }

  void Assign(const Stmt& s) {
    const Expr& t = s.target;
    switch (t.kind) {
      case Expr::kLocal: {
        Slot& target = Local(t.text);
        const Expr& v = s.value;
        // A text made of two texts goes straight into the variable's own handle.
        if (target.ty == Ty::kText && v.kind == Expr::kBinary && v.op == 0 && v.kids[0].ty == Ty::kText &&
            v.kids[1].ty == Ty::kText) {
          R a = Operand(v.kids[0]);
          R b = Operand(v.kids[1]);
          // The destination may also be one of the operands, as when a text is appended to itself:
          // Operand lends the variable's own record and no copy is made in between. The service
          // has to cope with that, and the old text must not be released beforehand.
          Service(kRtConcatTexts, B.getVoidTy(), {Boxed(b), Boxed(a), target.ptr});
          break;
        }
        Store(target, Eval(v));
        break;
      }
      case Expr::kParameter: Store(fParams[size_t(t.number)], Eval(s.value)); break;
      case Expr::kProcess:
      case Expr::kInterprocess: {
        llvm::Value* v = Boxed(Eval(s.value));
        Service(kRtSetVariable, B.getVoidTy(), {fEnv, B.getInt32(t.kind == Expr::kProcess ? 1 : 2), NameConstant(t.text), v});
        CheckStop();
        break;
      }
      case Expr::kElement: {
        const bool real = Local(t.text).ty == Ty::kRealArray;
        R value = Eval(s.value);
        llvm::Value* v = real ? ToReal(value) : ToLong(value);
        // The address is taken after the value has been evaluated and converted. A call within the
        // value could resize the array, and an address found earlier would then point to the old
        // elements.
        llvm::Value* at = Element(t.text, t.kids[0]);
        B.CreateStore(v, B.CreateBitCast(at, (real ? f64 : i32)->getPointerTo()));
        break;
      }
      default: break;
    }
  }

  llvm::Value* Condition(const Expr& e) {
    llvm::Value* c = B.CreateICmpNE(ToBoolean(Eval(e)), B.getInt8(0));
    // The temporaries are released here, before the caller emits its branch. c is already a plain
    // bit at this point and does not depend on them.
    FlushTemps();
    return c;
  }

  void Block(const std::vector<Stmt>& list) {
    for (const Stmt& s : list) Statement(s);
  }

  // End and step are evaluated once, before the first test, while the counter is read again on
  // each round, so the body can change how often the loop runs. The direction is chosen at run
  // time from the sign of the step; a step of 0 counts as upwards.
  void For(const Stmt& s) {
    Slot& counter = Local(s.target.text);
    Store(counter, Eval(s.start));
    llvm::Value* end = ToReal(Eval(s.end));
    llvm::Value* step = s.hasStep ? ToReal(Eval(s.step)) : llvm::ConstantFP::get(f64, 1.0);
    FlushTemps();
    llvm::Value* down = B.CreateFCmpOLT(step, llvm::ConstantFP::get(f64, 0.0));
    // The tolerance makes up for rounding in the sums. From 0.1 to 0.3 in steps of 0.1, the third
    // value is 0.30000000000000004; compared with 0.3 itself it would be left out, compared with
    // 0.300001 it still runs.
    llvm::Value* low = B.CreateFSub(end, llvm::ConstantFP::get(f64, kForTolerance));
    llvm::Value* high = B.CreateFAdd(end, llvm::ConstantFP::get(f64, kForTolerance));
    // A long integer counter advances by a whole number, rounded once before the loop: a step of
    // 1.5 adds 2 on each round.
    llvm::Value* longStep = counter.ty == Ty::kLong ? Round(step) : nullptr;
    llvm::BasicBlock* head = llvm::BasicBlock::Create(C, "for", fF);
    llvm::BasicBlock* body = llvm::BasicBlock::Create(C, "forbody", fF);
    llvm::BasicBlock* after = llvm::BasicBlock::Create(C, "endfor", fF);
    B.CreateBr(head);
    B.SetInsertPoint(head);
    R current = Read(counter);
    llvm::Value* x = ToReal(current);
    FlushTemps();
    llvm::Value* goesOn = B.CreateSelect(down, B.CreateFCmpOGE(x, low), B.CreateFCmpOLE(x, high));
    B.CreateCondBr(goesOn, body, after);
    B.SetInsertPoint(body);
    Block(s.body);
    if (counter.ty == Ty::kLong) {
      B.CreateStore(B.CreateAdd(B.CreateLoad(i32, counter.ptr), longStep), counter.ptr);
    } else if (counter.ty == Ty::kReal) {
      B.CreateStore(B.CreateFAdd(B.CreateLoad(f64, counter.ptr), step), counter.ptr);
    } else {
      R now = Read(counter);
      // A counter without a fixed type is stored back as a real, even if it started as a long
      // integer.
      Store(counter, {Ty::kReal, B.CreateFAdd(ToReal(now), step)});
      FlushTemps();
    }
    LoopCheck();
    B.CreateBr(head);
    B.SetInsertPoint(after);
  }

  // The locals a line names, lent to the interpreter: their records (a number boxed for the time
  // of the line) and names in two arrays of the frame, the values read back afterwards.
  void RunLineWithLocals(const Stmt& s) {
    const size_t n = s.declaredItems.size();
    llvm::IRBuilder<> at(fEntry);
    llvm::Value* names = at.CreateAlloca(ptr, at.getInt32(uint32_t(n)));
    llvm::Value* values = at.CreateAlloca(ptr, at.getInt32(uint32_t(n)));
    std::vector<std::pair<Slot*, llvm::Value*>> boxed;
    for (size_t k = 0; k < n; ++k) {
      Slot& slot = Local(s.declaredItems[k].text);
      llvm::Value* record = slot.ptr;
      if (!HeldAsValue(slot.ty)) {
        record = Temp();
        Box({slot.ty, B.CreateLoad(Native(slot.ty), slot.ptr)}, record);
        boxed.emplace_back(&slot, record);
      }
      B.CreateStore(NameConstant(s.declaredItems[k].text), B.CreateConstInBoundsGEP1_64(ptr, names, k));
      B.CreateStore(record, B.CreateConstInBoundsGEP1_64(ptr, values, k));
    }
    Service(kRtRunLineWithLocals, B.getVoidTy(),
            {fEnv, B.getInt32(fMethod->number), B.getInt32(s.line), B.getInt32(int32_t(n)), names, values});
    // The boxed copies are the ones the interpreter changed, so their values must be stored back
    // before the next statement reads the native variables. Statement releases the copies
    // afterwards.
    for (auto& [slot, record] : boxed) Store(*slot, {Ty::kValue, record});
    CheckStop();
  }

  void Statement(const Stmt& s) {
    // Kept for Command, which passes the line number to the runtime with each call.
    fLine = s.line;
    switch (s.kind) {
      case Stmt::kAssign: Assign(s); break;
      case Stmt::kCall:
        if (s.value.kind == Expr::kCommand) Command(s.value, true);
        else Eval(s.value);
        break;
      case Stmt::kIf: {
        llvm::Value* c = Condition(s.value);
        llvm::BasicBlock* then = llvm::BasicBlock::Create(C, "then", fF);
        llvm::BasicBlock* other = llvm::BasicBlock::Create(C, "else", fF);
        llvm::BasicBlock* after = llvm::BasicBlock::Create(C, "endif", fF);
        B.CreateCondBr(c, then, other);
        B.SetInsertPoint(then);
        Block(s.body);
        B.CreateBr(after);
        B.SetInsertPoint(other);
        Block(s.otherwise);
        B.CreateBr(after);
        B.SetInsertPoint(after);
        break;
      }
      case Stmt::kWhile: {
        llvm::BasicBlock* head = llvm::BasicBlock::Create(C, "while", fF);
        llvm::BasicBlock* body = llvm::BasicBlock::Create(C, "whilebody", fF);
        llvm::BasicBlock* after = llvm::BasicBlock::Create(C, "endwhile", fF);
        B.CreateBr(head);
        B.SetInsertPoint(head);
        B.CreateCondBr(Condition(s.value), body, after);
        B.SetInsertPoint(body);
        Block(s.body);
        LoopCheck();
        B.CreateBr(head);
        B.SetInsertPoint(after);
        break;
      }
      case Stmt::kRepeat: {
        llvm::BasicBlock* body = llvm::BasicBlock::Create(C, "repeat", fF);
        llvm::BasicBlock* after = llvm::BasicBlock::Create(C, "until", fF);
        B.CreateBr(body);
        B.SetInsertPoint(body);
        Block(s.body);
        // The condition is tested after the body, so the body runs at least once, and a true value
        // ends the loop. The loop check sits on the way back and is skipped when the loop ends.
        llvm::Value* done = Condition(s.value);
        llvm::BasicBlock* again = llvm::BasicBlock::Create(C, "again", fF);
        B.CreateCondBr(done, after, again);
        B.SetInsertPoint(again);
        LoopCheck();
        B.CreateBr(body);
        B.SetInsertPoint(after);
        break;
      }
      case Stmt::kFor: For(s); break;
      case Stmt::kCase: {
        llvm::BasicBlock* after = llvm::BasicBlock::Create(C, "endcase", fF);
        for (const auto& [condition, body] : s.branches) {
          llvm::BasicBlock* then = llvm::BasicBlock::Create(C, "case", fF);
          llvm::BasicBlock* next = llvm::BasicBlock::Create(C, "nextcase", fF);
          // Each condition is generated in the block reached when the one before was false, so
          // later conditions are not evaluated once a branch has been taken. The last such block
          // holds the otherwise part.
          B.CreateCondBr(Condition(condition), then, next);
          B.SetInsertPoint(then);
          Block(body);
          B.CreateBr(after);
          B.SetInsertPoint(next);
        }
        Block(s.otherwise);
        B.CreateBr(after);
        B.SetInsertPoint(after);
        break;
      }
      case Stmt::kDeclare: {
        Slot& array = Local(s.target.text);
        llvm::Value* size = ToLong(Eval(s.value));
        Service(kRtDeclareArray, B.getVoidTy(), {fEnv, B.getInt32(s.command), array.ptr, size});
        CheckStop();
        break;
      }
      case Stmt::kTypes:
        // Numbers and Booleans are their type from the start; a text not yet made is made empty.
        if (s.target.kind != Expr::kCall) {
          for (const Expr& item : s.declaredItems) {
            Slot& slot = item.kind == Expr::kLocal ? Local(item.text) : fParams[size_t(item.number)];
            if (slot.ty != Ty::kText) continue;
            llvm::BasicBlock* make = llvm::BasicBlock::Create(C, "maketext", fF);
            llvm::BasicBlock* made = llvm::BasicBlock::Create(C, "text", fF);
            // The tag is tested at run time because a parameter may already hold a text from the
            // caller, and a declaration inside a loop is met again on each round. In both cases
            // the content is kept.
            B.CreateCondBr(B.CreateICmpEQ(B.CreateLoad(i8, slot.ptr), B.getInt8(kTagText)), made, make);
            B.SetInsertPoint(make);
            Service(kRtTextConstant, B.getVoidTy(), {fEnv, B.CreateGlobalStringPtr(""), B.getInt32(0), slot.ptr});
            B.CreateBr(made);
            B.SetInsertPoint(made);
          }
        }
        break;
      case Stmt::kRunLine:
        if (s.declaredItems.empty()) {
          Service(kRtRunLine, B.getVoidTy(), {fEnv, B.getInt32(fMethod->number), B.getInt32(s.line)});
          CheckStop();
        } else {
          RunLineWithLocals(s);
        }
        break;
      case Stmt::kNothing: break;
    }
    // Temporaries last to the end of the statement that made them. For If, loops and Case they
    // were already released after the condition, and the statements inside flush their own.
    FlushTemps();
  }

  // Writes the typed function as three parts: entry with the slots, start with the body, and exit,
  // which normal ends and stops both reach. Clearing the lists first is needed, as slots of the
  // previous function are not valid in this one.
  void DefineTyped(const Method& m) {
    fMethod = &m;
    fF = fTyped[m.number];
    fLocals.clear();
    fParams.clear();
    fValues.clear();
    fTemps.clear();
    fEntry = llvm::BasicBlock::Create(C, "entry", fF);
    llvm::BasicBlock* start = llvm::BasicBlock::Create(C, "start", fF);
    fExit = llvm::BasicBlock::Create(C, "exit", fF);
    auto arg = fF->arg_begin();
    fEnv = &*arg++;
    const Ty result = m.params[0];
    llvm::Value* out = nullptr;
    if (HeldAsValue(result)) out = &*arg++;
    B.SetInsertPoint(start);
    // Parameter 0 is the result. It begins undefined or as zero, and that is what the caller gets
    // if the method never assigns it or is stopped before it does.
    fParams.push_back({result, HeldAsValue(result) ? NewValue() : NewNative(result)});
    for (size_t k = 1; k < m.params.size(); ++k, ++arg) {
      const Ty t = m.params[k];
      if (HeldAsValue(t)) {
        llvm::Value* mine = NewValue();
        // The bytes are taken over, not copied by the service, so this frame now owns the content.
        // This happens before the enter service is asked, so that a refused call still releases
        // its arguments at the exit.
        B.CreateMemCpy(mine, llvm::MaybeAlign(2), &*arg, llvm::MaybeAlign(2), kValueSize);
        fParams.push_back({t, mine});
      } else {
        llvm::Value* mine = NewNative(t);
        B.CreateStore(&*arg, mine);
        fParams.push_back({t, mine});
      }
    }
    llvm::Value* enter = Service(kRtEnterMethod, i32, {fEnv, B.getInt32(m.number)});
    llvm::BasicBlock* run = llvm::BasicBlock::Create(C, "run", fF);
    B.CreateCondBr(B.CreateICmpEQ(enter, B.getInt32(0)), fExit, run);
    B.SetInsertPoint(run);
    Block(m.body);
    B.CreateBr(fExit);
    B.SetInsertPoint(fExit);
    llvm::Value* returned = nullptr;
    if (out) {
      // The result moves to the caller's record and is then forgotten, so the release loop below
      // does not free what was just returned. This also happens after a stop, so the caller's
      // record is filled in either case.
      B.CreateMemCpy(out, llvm::MaybeAlign(2), fParams[0].ptr, llvm::MaybeAlign(2), kValueSize);
      Forget(fParams[0].ptr);
    } else {
      returned = B.CreateLoad(Native(result), fParams[0].ptr);
    }
    // This loop must be generated after the body, since fValues grows as statements ask for slots
    // and temporaries.
    for (llvm::Value* v : fValues) Release(v);
    if (returned) B.CreateRet(returned);
    else B.CreateRetVoid();
    llvm::IRBuilder<> at(fEntry);
    // Entry is closed last, because slots are appended to it until the body is complete. An
    // earlier branch would leave allocations behind the end of the block.
    at.CreateBr(start);
  }

  // q9m<n> (env, block, count): the block's slots fitted to the method's types, the typed body
  // called, its result stored into slot 0.
  void DefineEntry(const Method& m) {
    llvm::FunctionType* ft = llvm::FunctionType::get(B.getVoidTy(), {ptr, ptr, i32}, false);
    llvm::Function* f = llvm::Function::Create(ft, llvm::Function::ExternalLinkage, "q9m" + std::to_string(m.number), M);
    fF = f;
    fValues.clear();
    fTemps.clear();
    fEntry = llvm::BasicBlock::Create(C, "entry", f);
    llvm::BasicBlock* start = llvm::BasicBlock::Create(C, "start", f);
    fExit = llvm::BasicBlock::Create(C, "exit", f);
    auto arg = f->arg_begin();
    fEnv = &*arg++;
    llvm::Value* block = &*arg++;
    B.SetInsertPoint(start);
    std::vector<llvm::Value*> args{fEnv};
    const Ty result = m.params[0];
    llvm::Value* out = nullptr;
    if (HeldAsValue(result)) {
      out = NewValue();
      args.push_back(out);
    }
    for (size_t k = 1; k < m.params.size(); ++k) {
      // Parameter k is in slot k, as slot 0 is kept for the result: $1 is at byte 260 and $2 at
      // byte 520.
      llvm::Value* slot = B.CreateConstInBoundsGEP1_64(i8, block, kBlockSlot * k);
      const Ty t = m.params[k];
      if (HeldAsValue(t)) {
        llvm::Value* copy = NewValue();
        Service(kRtCopyValue, B.getVoidTy(), {fEnv, slot, copy});
        args.push_back(copy);
      } else {
        llvm::Value* x = t == Ty::kReal ? Service(kRtValueToReal, f64, {fEnv, slot})
                         : t == Ty::kLong ? Service(kRtValueToLong, i32, {fEnv, slot})
                                          : Service(kRtValueToBoolean, i8, {fEnv, slot});
        args.push_back(x);
      }
      // A parameter that cannot be converted ends the call here, before the typed function runs
      // and before slot 0 is touched.
      CheckStop();
    }
    llvm::Value* r = B.CreateCall(fTyped[m.number], args);
    llvm::Value* slot0 = block;
    // Slot 0 may still hold something from the caller. Box overwrites without releasing, so the
    // old content has to go first; the new result is already complete in the frame or in r.
    Release(slot0);
    if (out) Box({Ty::kValue, out}, slot0);
    else Box({result, r}, slot0);
    B.CreateBr(fExit);
    B.SetInsertPoint(fExit);
    for (llvm::Value* v : fValues) Release(v);
    B.CreateRetVoid();
    llvm::IRBuilder<> at(fEntry);
    at.CreateBr(start);
  }

  llvm::Module& M;
  llvm::LLVMContext& C;
  llvm::IRBuilder<> B;
  const std::vector<Method>& fMethods;
  bool fRange;
  std::map<int16_t, const Method*> fByNumber;
  std::map<int16_t, llvm::Function*> fTyped;
  llvm::Type *i8, *i32, *f64, *ptr;
  const Method* fMethod = nullptr;
  int16_t fLine = 0;
  llvm::Function* fF = nullptr;
  llvm::Value* fEnv = nullptr;
  llvm::BasicBlock *fEntry = nullptr, *fExit = nullptr;
  std::map<std::string, Slot> fLocals;
  std::vector<Slot> fParams;
  std::vector<llvm::Value*> fValues, fTemps;
};

}  // namespace

// Returns the bytes of an object file, or an empty vector with the reason in *error, so error must
// point to a string. Generation, verification, optimisation and emission run in this order on one
// module that lives only for this call.
std::vector<uint8_t> GenerateNativeCode(const std::vector<Method>& methods, bool rangeChecking, std::string* error) {
  llvm::InitializeNativeTarget();
  llvm::InitializeNativeTargetAsmPrinter();
  llvm::LLVMContext context;
  llvm::Module module("q9methods", context);
  const std::string triple = llvm::sys::getProcessTriple();
  std::string lookup;
  const llvm::Target* target = llvm::TargetRegistry::lookupTarget(triple, lookup);
  if (!target) {
    *error = lookup;
    return {};
  }
  llvm::TargetOptions options;
  // The code runs on any x86-64 machine that opens the structure: the base instruction set.
  std::unique_ptr<llvm::TargetMachine> machine(
      target->createTargetMachine(triple, "x86-64", "", options, llvm::Reloc::PIC_, llvm::None, llvm::CodeGenOpt::Aggressive));
  // The data layout is set before any code is generated, because sizes and alignments in the
  // module are taken from it.
  module.setDataLayout(machine->createDataLayout());
  module.setTargetTriple(triple);
  Generator generator(module, methods, rangeChecking);
  generator.Declare();
  generator.Define();
  std::string broken;
  llvm::raw_string_ostream brokenStream(broken);
  // verifyModule returns true when the module is broken. The test comes before the optimiser,
  // whose passes assume well-formed input and could crash or go astray on anything else.
  if (llvm::verifyModule(module, &brokenStream)) {
    *error = "the generated code does not verify: " + brokenStream.str();
    return {};
  }
  // The four analysis managers refer to each other, so they are declared from the innermost unit
  // outwards and destroyed in the reverse order. They must be registered and cross-linked before
  // the pipeline runs.
  llvm::LoopAnalysisManager loops;
  llvm::FunctionAnalysisManager functions;
  llvm::CGSCCAnalysisManager cgscc;
  llvm::ModuleAnalysisManager modules;
  llvm::PassBuilder builder(machine.get());
  builder.registerModuleAnalyses(modules);
  builder.registerCGSCCAnalyses(cgscc);
  builder.registerFunctionAnalyses(functions);
  builder.registerLoopAnalyses(loops);
  builder.crossRegisterProxies(loops, functions, cgscc, modules);
  llvm::ModulePassManager pipeline = builder.buildPerModuleDefaultPipeline(llvm::OptimizationLevel::O2);
  pipeline.run(module, modules);
  llvm::SmallVector<char, 0> bytes;
  llvm::raw_svector_ostream out(bytes);
  llvm::legacy::PassManager emit;
  // The older pass manager is used because emitting machine code goes through it. The function
  // returns true when the target cannot produce this kind of file; nothing is written until run is
  // called.
  if (machine->addPassesToEmitFile(emit, out, nullptr, llvm::CGFT_ObjectFile)) {
    *error = "the machine cannot emit an object";
    return {};
  }
  emit.run(module);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace q9c
