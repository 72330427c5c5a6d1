' Star Dodger, a station arcade game: steer the ship left and right with the arrow keys to dodge the falling
' rocks. Every rock that falls past scores a point; the first rock that hits the ship ends the game.

Global shipX# = 310
Global score% = 0
Global overFrames% = 0
Dim rockX#(8)
Dim rockY#(8)
Dim rockSpeed#(8)

Function getInfo$()
    Return "Star Dodger,Voidrend crew,250,star_dodger.png"
End Function

' Puts the rock back above the top edge at a new place and speed.
Function placeRock(i%)
    rockX(i) = Rand(10, 610)
    rockY(i) = 0 - Rand(20, 400)
    rockSpeed(i) = Rnd(2, 5)
End Function

Function init%()
    Local i%
    shipX = 310
    score = 0
    overFrames = 0
    For i = 0 To 7
        placeRock(i)
    Next
    Return 0
End Function

Function drawShip()
    SetColor(120, 200, 255)
    DrawRect(shipX - 15, 440, 30, 8)
    DrawRect(shipX - 4, 430, 8, 10)
End Function

' After a hit the score stays on the screen for a while; then the game ends itself.
Function showGameOver%()
    overFrames = overFrames - 1
    SetColor(255, 80, 80)
    DrawText("GAME OVER", 270, 210)
    SetColor(255, 255, 255)
    DrawText("SCORE " + score, 270, 230)
    Flip(-1)
    If overFrames <= 0 Then Return -1
    Return 0
End Function

Function update%()
    Local i%
    Local dx#
    Local dy#
    SetClsColor(0, 0, 24)
    Cls()
    If overFrames > 0 Then Return showGameOver()
    If KeyDown(37) Then shipX = shipX - 6
    If KeyDown(39) Then shipX = shipX + 6
    If shipX < 15 Then shipX = 15
    If shipX > 624 Then shipX = 624
    SetColor(200, 160, 90)
    For i = 0 To 7
        rockY(i) = rockY(i) + rockSpeed(i)
        If rockY(i) > 490 Then
            score = score + 1
            placeRock(i)
        EndIf
        DrawOval(rockX(i) - 10, rockY(i) - 10, 20, 20)
        dx = rockX(i) - shipX
        dy = rockY(i) - 440
        If dx > -24 And dx < 24 And dy > -12 And dy < 14 Then overFrames = 120
    Next
    drawShip()
    SetColor(255, 255, 255)
    DrawText("SCORE " + score, 8, 8)
    Flip(-1)
    Return 0
End Function

Function deinit%()
    Return score
End Function
