; options: !classes
; Writing Null writes the marker and a null item and yields 1; reading it back gives Null.
Type Thing
    Field n%
End Type

Local nothing.Thing
Print WriteObject("empty", nothing)
Print ReadObject("empty") = Null
Print WriteObject("things", New Thing) + " " + (ReadObject("things") <> Null)

; expect: 1
; expect: 1
; expect: 1 1
