! The curvature and tension time-series file read back through gfortran's
! own run time with the file's formats: (F15.5,I15) for the step and the
! number of steps, (2I15,F15.5) for the head of each element end and
! (3E15.5) for its records. Writes the step and count, then per block its
! head and values, list-directed, and "BLOCKS" with their number; "BAD"
! and a non-zero exit when a record does not read.
program series_reader
  implicit none
  character(len=512) :: path
  real :: dt, arc, f(3)
  integer :: nt, iel, iend, i, ios, blocks

  call get_command_argument(1, path)
  open (10, file=trim(path), status='old', action='read')
  read (10, '(F15.5,I15)', iostat=ios) dt, nt
  if (ios /= 0) call bad()
  write (*, '(ES16.8,I12)') dt, nt
  blocks = 0
  do
    read (10, '(2I15,F15.5)', iostat=ios) iel, iend, arc
    if (ios < 0) exit
    if (ios > 0) call bad()
    blocks = blocks + 1
    write (*, '(A,2I12,ES16.8)') 'BLOCK', iel, iend, arc
    do i = 1, nt
      read (10, '(3E15.5)', iostat=ios) f
      if (ios /= 0) call bad()
      write (*, '(3ES16.8)') f
    end do
  end do
  write (*, '(A,I12)') 'BLOCKS', blocks
contains
  subroutine bad()
    write (*, '(A)') 'BAD'
    stop 1
  end subroutine bad
end program series_reader
