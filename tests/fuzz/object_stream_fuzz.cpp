// libFuzzer target for the object-stream reader: the input is the stream a host serves to ReadObject, in the form
// the stream requests read it (ints and floats 4 little-endian bytes, a text its length and then its bytes). The
// reading script's classes have fields of every kind, arrays of each element class, a subclass and the methods a
// read calls. Whatever the reader accepts is written back with WriteObject. A read past the input's end is the
// host's failure, as a host whose stream ends reports it. Run it with -max_len=1500000 so that inputs reach the
// limits of counts and nesting.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kestrel.h"

namespace {

constexpr const char* kCommandSet = ".set \"fuzz\"\n!classes\n";
constexpr const char* kScript =
    "Type Node\n"
    "  Field id%, weight#, label$\n"
    "  Field counts%[2], ratios#[1, 1], names$[1]\n"
    "  Field link.Node, kids.Node[2]\n"
    "  Transient Field cache%\n"
    "  Method New()\n"
    "    cache = 1\n"
    "  End Method\n"
    "End Type\n"
    "Type Leaf Extends Node\n"
    "  Field depth#\n"
    "  Method OnReadObject.Object()\n"
    "    If depth < 0 Then Return New Node\n"
    "    Return Self\n"
    "  End Method\n"
    "End Type\n"
    "Type Other\n"
    "  Field owner.Leaf\n"
    "End Type\n"
    "Function ReadIt()\n"
    "  WriteObject(\"out\", ReadObject(\"in\"))\n"
    "End Function\n";

struct Stream {
    const uint8_t* data;
    size_t size;
    size_t position = 0;

    bool take(void* out, size_t count) {
        if (size - position < count) return false;
        std::memcpy(out, data + position, count);
        position += count;
        return true;
    }
};

// Serves one stream request: reads from the input, writes to nowhere; false when the input has ended.
bool serve(int request, Stream& in) {
    switch (request) {
        case 40:
        case 41:
            KRL_PopString();
            KRL_PushInt(request - 39);
            return true;
        case 24: KRL_PopInt(); break;
        case 25: KRL_PopFloat(); break;
        case 26: KRL_PopString(); break;
        default: break;
    }
    KRL_PopInt();  // the stream id
    int32_t number = 0;
    float real = 0.0f;
    switch (request) {
        case 27:
            if (!in.take(&number, 4)) return false;
            KRL_PushInt(number);
            return true;
        case 28:
            if (!in.take(&real, 4)) return false;
            KRL_PushFloat(real);
            return true;
        case 29: {
            if (!in.take(&number, 4) || number < 0 || in.size - in.position < static_cast<size_t>(number)) return false;
            const std::string text(reinterpret_cast<const char*>(in.data + in.position), static_cast<size_t>(number));
            in.position += static_cast<size_t>(number);
            KRL_PushString(text.c_str());
            return true;
        }
        default: return true;  // 24 to 26 written, 42 and 43 complete
    }
}

KRL_CommandSet commandSet() {
    static const KRL_CommandSet set = KRL_CreateCommandSet(kCommandSet);
    return set;
}

KRL_Module module() {
    static const KRL_Module compiled = KRL_CompileString(kScript, commandSet(), "fuzz.bbm", KRL_CF_DEBUG_INFO);
    if (!compiled) std::abort();
    return compiled;
}

// Runs the selected entry point to its end; the last run result.
int runToEnd(Stream& in) {
    for (;;) {
        const int result = KRL_Run();
        if ((result < 24 || result > 43) || (result > 29 && result < 40)) return result;
        if (!serve(result, in)) return -1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const KRL_Module compiled = module();
    KRL_SelectContext(0);
    const KRL_Context context = KRL_CreateContext(commandSet(), 0);
    if (!context || KRL_MapModule_(context, compiled) != 1) std::abort();
    Stream in{data, size};
    if (KRL_SelectEntryPoint(KRL_FindEntryPoint(context, compiled, "_main")) != 1 || runToEnd(in) != 0) std::abort();
    KRL_PopInt();
    if (KRL_SelectEntryPoint(KRL_FindEntryPoint(context, compiled, "ReadIt")) != 1) std::abort();
    const int result = runToEnd(in);
    if (result != 0 && result != -1) std::abort();
    KRL_GarbageCollect_(context);
    KRL_DeleteContext(context);
    return 0;
}
