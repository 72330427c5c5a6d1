; options: !classes
; The signature check also holds for a subclass declared before its parent, naming the override's line.
Type B Extends A
    Method m%(x#)
        Return 1
    End Method
End Type

Type A
    Method m%(x%)
        Return x
    End Method
End Type

; expect error 2: Line 4 of file '<string>': Invalid override: method 'm' has a different signature in 'B' and 'A'
