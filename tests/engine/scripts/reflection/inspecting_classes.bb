; options: !classes !reflection !annotations !properties
; A class looked at through its handle: name, modifiers, annotations, fields with their types, properties, and its
; place in the class tree under Object and Collectable.
@Author = "ada"
@Kind = "vessel"
Type Vessel
    @Unit = "t"
    @Scale = "10"
    Field mass#
    Field name$, crew%
    Field escort.Vessel
    Transient Field cache%
    Method getSpeed%()
        Return crew * 2
    End Method
    Method setSpeed(v%)
        crew = v / 2
    End Method
    Method getLabel$()
        Return "V:" + name
    End Method
End Type

Type Cutter Extends Vessel
    Field guns%
End Type

Type Spore Extends Collectable
End Type

Local v.Vessel = New Vessel
Local h% = GetObjectClass(v)
Print GetClassName(h) + " " + GetClassName(0) + " " + GetClassName(1) + " " + GetClassModifiers(h)
Print CountClassAnnotations(h) + " " + GetClassAnnotationName(h, 1) + "=" + GetClassAnnotationValue(h, 1) + " [" + GetClassAnnotationByName(h, "AUTHOR") + "][" + GetClassAnnotationByName(h, "none") + "][" + GetClassAnnotationByName(0, "Author") + "]"
Print CountClassFields(h) + " " + GetFieldName(h, 0) + " " + GetFieldName(h, 4) + " " + GetFieldModifiers(h, 1) + " " + GetFieldModifiers(h, 4)
Print CountFieldAnnotations(h, 0) + " " + GetFieldAnnotationName(h, 0, 1) + "=" + GetFieldAnnotationValue(h, 0, 1) + " [" + GetFieldAnnotationByName(h, 0, "unit") + "] " + CountFieldAnnotations(h, 1)
Print GetFieldClass(h, 0) + " " + GetFieldClass(h, 1) + " " + GetFieldClass(h, 2) + " " + (GetFieldClass(h, 3) = h)
Print CountClassProperties(h) + " " + GetPropertyName(h, 0) + " " + GetPropertyName(h, 1) + " " + GetPropertyClass(h, 0) + " " + GetPropertyClass(h, 1) + " " + CountPropertyAnnotations(h, 0) + " [" + GetPropertyAnnotationByName(h, 0, "x") + "] " + GetPropertyModifiers(h, 1)

Local c% = GetSubClass(h, 0)
Local s.Spore = New Spore
Local spore% = GetObjectClass(s)
Print GetClassName(c) + " " + CountSubClasses(h) + " " + (GetParentClass(c) = h) + " " + GetParentClass(h) + " " + GetParentClass(spore) + " " + GetParentClass(0) + " " + GetParentClass(1)
Print CountSubClasses(0) + " " + GetSubClass(0, 0) + " " + GetClassName(GetSubClass(0, 1)) + " " + CountSubClasses(1) + " " + GetClassName(GetSubClass(1, 0))
Print CountClassFields(c) + " " + GetFieldName(c, 5) + " " + CountClassFields(0) + " " + CountClassAnnotations(1) + " " + GetClassModifiers(1) + " " + CountClassProperties(0) + " " + GetFieldModifiers(0, 3) + " " + CountFieldAnnotations(1, 0)

; expect: Vessel Object Collectable 0
; expect: 2 Kind=vessel [ada][][]
; expect: 5 mass cache 1 17
; expect: 2 Scale=10 [t] 0
; expect: 2147483646 2147483645 2147483647 1
; expect: 2 Speed Label 2147483647 2147483645 0 [] 1
; expect: Cutter 1 1 0 1 -1 0
; expect: 2 1 Vessel 1 Spore
; expect: 6 guns 0 0 0 0 0 0
