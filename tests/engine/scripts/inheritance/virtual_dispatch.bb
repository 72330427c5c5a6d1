; options: !classes
; A method called through a variable of a base type runs the override of the object's own class, also from inside
; a method of the base; Super calls the parent's version on the same object; fields keep their places in subclasses;
; IsA and As follow the class chain.
Type Shape
    Field name$
    Method Area%()
        Return 0
    End Method
    Method Describe$()
        Return name + " " + Area()
    End Method
End Type

Type Rect Extends Shape
    Field w%, h%
    Method Area%()
        Return w * h
    End Method
End Type

Type Square Extends Rect
    Method Describe$()
        Return "square: " + Super\Describe()
    End Method
End Type

Local s.Shape = New Shape
s\name = "blob"
Local r.Rect = New Rect
r\name = "rect"
r\w = 2
r\h = 3
Local q.Square = New Square
q\name = "sq"
q\w = 4
q\h = 4
Local any.Shape = r
Print any\Describe() + ", area " + any\Area()
any = q
Print any\Describe() + ", area " + any\Area()
Print s\Describe()
Print (q IsA Rect) + " " + (r IsA Square) + " " + (any IsA Shape) + " " + (s IsA Rect)
Local back.Rect = any As Rect
Print "w " + back\w + ", " + ((s As Rect) = Null)

; expect: rect 6, area 6
; expect: square: sq 16, area 16
; expect: blob 0
; expect: 1 0 1 0
; expect: w 4, 1
