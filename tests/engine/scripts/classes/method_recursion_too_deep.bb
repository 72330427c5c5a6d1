; Methods called without end use up the call frames: the run ends with "Stack overflow" (no line prefix).
Type Walker
    Field steps%
    Method Walk()
        steps = steps + 1
        Walk()
    End Method
End Type

Local w.Walker = New Walker
Print "start"
w\Walk()
Print "not reached"

; expect: start
; expect error 13: Stack overflow
