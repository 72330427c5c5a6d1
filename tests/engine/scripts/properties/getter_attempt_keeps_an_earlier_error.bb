; options: !classes !properties
; A character refused inside a method body is reported and the parse goes on to the next node. A bare name read
; there next is tried as a property's getter first; that attempt fails on the reported error, and the error stays:
; the compilation ends with it instead of declaring the name as a new local and succeeding.
Type Gauge
    Field level%
    Method getLevel%()
        Return level
    End Method
    Method Report%()
        Return 'Missing
    End Method
End Type

Print "never run"

; expect error 2: Line 11 of file '<string>': Unexpected character '
