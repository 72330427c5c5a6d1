; options: !classes !reflection !properties
; A subclass met before its parent (here in a function's result, so that the compiler knows it first) numbers its
; properties after the parent's: its getter that overrides an inherited one serves the inherited property, and its
; own new property comes next.
Function Make.Loud()
    Return New Loud
End Function

Type Loud Extends Quiet
    Method getVolume%()
        Return 11
    End Method
    Method getPitch$()
        Return "high"
    End Method
End Type

Type Quiet
    Field level%
    Method getVolume%()
        Return level
    End Method
    Method setVolume(v%)
        level = v
    End Method
End Type

Local loud.Loud = Make()
Local h% = GetObjectClass(loud)
Print CountClassProperties(h) + " " + GetPropertyName(h, 0) + " " + GetPropertyName(h, 1)
Print SetIntProperty(loud, 0, 3) + " " + loud\level + " " + GetIntProperty(loud, 0) + " " + GetStringProperty(loud, 1)

; expect: 2 Volume Pitch
; expect: 0 3 11 high
