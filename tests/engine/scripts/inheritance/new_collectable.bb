; options: !classes
; The root classes are made through their subclasses only.
Type Node Extends Collectable
End Type

x.Node = New Collectable

; expect error 2: Line 6 of file '<string>': New on 'Collectable' class : invalid
