; options: !classes
; OnWriteObject chooses what is written in an object's place; New runs on a read object before its fields are
; filled, and OnReadObject after its object fields are read, and may give another object in its place.
Type Crate
    Field n%, note$
    Field inside.Crate
    Method New()
        note = "new saw " + n
    End Method
    Method OnWriteObject.Object()
        If n = 7
            Local stand.Crate = New Crate
            stand\n = 70
            Return stand
        EndIf
        Return Self
    End Method
    Method OnReadObject.Object()
        note = note + ", read " + n
        If inside <> Null Then note = note + " with " + inside\n
        If n = 5
            Local other.Crate = New Crate
            other\n = 500
            Return other
        EndIf
        Return Self
    End Method
End Type

Local outer.Crate = New Crate
outer\n = 1
outer\inside = New Crate
outer\inside\n = 7
WriteObject("boxes", outer)
Local back.Crate = (ReadObject("boxes") As Crate)
Print back\note
Print back\inside\n + " " + back\inside\note
outer\n = 5
WriteObject("boxes", outer)
back = ReadObject("boxes") As Crate
Print back\n

; expect: new saw 0, read 1 with 70
; expect: 70 new saw 0, read 70
; expect: 500
