; options: !classes
; Objects of an ordinary class that refers to nothing are never garbage: the collection at a main program's return
; keeps every one of them (a weak handle still leads to its object), runs none of their Delete methods, and the
; Delete method it runs may store one that only its garbage object reached. Deleted ones read as Null.
Global kept.Spark, weak$, gone.Spark

Type Spark
    Field n%
    Method Delete()
        Print "spark " + n + " deleted"
    End Method
End Type

Type Node Extends Collectable
    Field spark.Spark
    Method Delete()
        kept = spark
        Local count%, s.Spark
        For s = Each Spark
            count = count + 1
        Next
        Local back.Spark = ObjectFromHandle(weak) As Spark
        Print "node of spark " + kept\n + ", " + count + " sparks, weak " + back\n + ", gone " + (gone = Null)
    End Method
End Type

Local s.Spark = New Spark
s\n = 1
weak = ObjectToHandle(s, 0)
gone = New Spark
gone\n = 9
Delete gone
Local n.Node = New Node
n\spark = New Spark
n\spark\n = 2
s = Null
n = Null
Print "main ends"

; expect: spark 9 deleted
; expect: main ends
; expect: node of spark 2, 2 sparks, weak 1, gone 1
