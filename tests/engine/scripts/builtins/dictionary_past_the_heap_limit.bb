; options: !heapLimit 8
; A dictionary filled past the heap limit with long keys: each entry keeps a copy of its key (the texts the script
; passed are let go of), and the copies count, so the script stops with "Out of memory" long before it has stored
; 20 MB of keys in 2 MB of entries.
Local key$ = "key "
For i = 1 To 8
    key = key + key
Next
Local d% = CreateDictionary()
For i = 1 To 20000
    AddDicElement d, key + i, Null
Next
Print "stored " + GetDictionarySize(d)

; expect error 1: Out of memory
